// The forms a mail is saved in: a text form, its own .eml bytes, its HTML body; and the one way
// they reach the disk, which never replaces a file nor follows a link.
#pragma once

#include <string>
#include <string_view>

#include "platform/mail/message/MailMessage.h"

namespace platform::mail {

enum class SaveFormat : int32_t { Text = 0, Eml = 3, Html = 5 };

// Headers "From: Name [address]", "Sent:", "To:", "Cc:", "Subject:", a blank line, the body.
std::string TextForm(const MailMessage& message);
// The message's own bytes; a message without them is built from its parts.
std::string EmlForm(const MailMessage& message);

// The text of the body: the text part, else the HTML part's text.
std::string BodyText(const MailMessage& message);
// Display names (else addresses) joined by "; ".
std::string JoinedNames(const MailMessage& message, RecipientType type);

// Creates a new file with the bytes; throws MailError when the name is taken (by a file or a
// link) or the file cannot be written, and leaves no partial file behind.
void WriteNewFile(const std::string& path, std::string_view bytes);

} // namespace platform::mail
