// Message reading takes any bytes a mailbox holds: a short libFuzzer run over them guards it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mail/message/HtmlText.h"
#include "platform/mail/objects/MailError.h"
#include "platform/mail/message/MessageParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto message = platform::mail::ParseMessage(bytes);
        (void)platform::mail::HtmlToText(message.htmlBody);
    } catch (const platform::mail::MailError&) {
    }
    (void)platform::mail::HtmlToText(bytes);
    return 0;
}
