#include "shared/boxes/LibraryBoxes.h"

#include "shared/log/ExceptionLog.h"
#include "shared/boxes/UserInterface.h"

#include "platform/box/MessageBox.h"

namespace {

BoxIcon IconOf(platform::box::Icon icon)
{
    switch (icon) {
    case platform::box::Icon::Critical: return BoxIcon::Error;
    case platform::box::Icon::Question: return BoxIcon::Question;
    case platform::box::Icon::Exclamation: return BoxIcon::Warning;
    case platform::box::Icon::Information: return BoxIcon::Information;
    case platform::box::Icon::None: break;
    }
    return BoxIcon::None;
}

void ShowLibraryBox(std::string_view text, std::string_view title, platform::box::Icon icon)
{
    WriteOutExceptionLog();
    TheUserInterface().ShowBox(title, text, nullptr, BoxButtons::Ok, IconOf(icon));
}

} // namespace

void RouteLibraryBoxesToUserInterface()
{
    platform::box::InstallHandler(&ShowLibraryBox);
}
