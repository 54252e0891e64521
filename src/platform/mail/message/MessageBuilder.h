// An RFC 5322 message built from a MailMessage's parts, for mails that come without their own
// bytes (a personal-folders file keeps properties, not messages).
#pragma once

#include <string>

#include "platform/mail/message/MailMessage.h"

namespace platform::mail {

// Headers from the facts, the text and HTML bodies (as alternatives when both are there), then
// each attachment, an embedded item as an attached message built the same way.
std::string BuildMessageBytes(const MailMessage& message);

} // namespace platform::mail
