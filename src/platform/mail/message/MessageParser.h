// Reading one RFC 5322 message (with its MIME parts) into a MailMessage.
#pragma once

#include <string>
#include <string_view>

#include "platform/mail/message/MailMessage.h"

namespace platform::mail {

// Parts nested deeper than this, and mails embedded deeper, are left out: hostile input must
// not drive the walk without end.
inline constexpr int MaxPartDepth = 64;
inline constexpr int MaxEmbeddedDepth = 8;

// The body is the first text/plain and the first text/html part that are no attachment; every
// other leaf part is an attachment, an attached message one of type EmbeddedItem. Throws
// MailError for input that holds no message at all.
MailMessage ParseMessage(std::string bytes);

} // namespace platform::mail
