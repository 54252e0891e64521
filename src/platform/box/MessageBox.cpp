/*
 * Sends each box to the first taker it finds: the host's box function, then this module's handler,
 * then standard error. Both pointers are atomics and start as null, so a module that installs
 * nothing writes its boxes as text.
 */
#include "platform/box/MessageBox.h"

#include <atomic>
#include <iostream>
#include <string>

namespace platform::box {

namespace {

std::atomic<Handler> installed{nullptr};
std::atomic<HostBoxFunction> host{nullptr};

void WriteToStandardError(std::string_view text, std::string_view title)
{
    std::cerr << (title.empty() ? std::string_view("Message") : title) << ": " << text << '\n';
}

} // namespace

void MessageBox(std::string_view text, std::string_view title, Icon icon)
{
    if (const HostBoxFunction function = host.load()) {
        // A view need not end in a null character, so both are copied into strings that live until
        // the call returns.
        function(std::string(text).c_str(), std::string(title).c_str(), static_cast<int>(icon));
        return;
    }
    if (const Handler handler = installed.load()) {
        handler(text, title, icon);
        return;
    }
    WriteToStandardError(text, title);
}

Handler InstallHandler(Handler handler)
{
    return installed.exchange(handler);
}

void UseHostBoxFunction(HostBoxFunction function)
{
    host.store(function);
}

void HostBox(const char* text, const char* title, int icon)
{
    MessageBox(text ? text : "", title ? title : "", static_cast<Icon>(icon));
}

} // namespace platform::box
