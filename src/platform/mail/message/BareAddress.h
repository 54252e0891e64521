// A sender written without angle brackets after its name ("Big Bug bb@bug.com"), or with the
// null address ("MAILER DAEMON <>").
#pragma once

#include <optional>
#include <string_view>

#include "platform/mail/message/MailMessage.h"

namespace platform::mail {

// Read as a person reads it: the last word with an "@" is the address, the words before it
// the name; a name before the null address "<>" has no address. None when no word has an "@".
std::optional<MailAddress> BareAddress(std::string_view decoded);

} // namespace platform::mail
