// One mail as the automation objects show it, whatever store it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::mail {

struct MailAddress {
    std::string name;    // display name, decoded; may be empty
    std::string address; // addr-spec; may be empty for a group or a broken header

    // The name, else the address.
    const std::string& Shown() const { return name.empty() ? address : name; }
};

enum class RecipientType : int32_t { To = 1, Cc = 2, Bcc = 3 };

struct MailRecipient {
    MailAddress who;
    RecipientType type = RecipientType::To;
};

// Attachment types as late-bound callers read them.
enum class AttachmentType : int32_t { ByValue = 1, EmbeddedItem = 5 };

struct MailMessage;

struct MailAttachment {
    std::string fileName; // as the mail names it: not yet fit for a file system
    AttachmentType type = AttachmentType::ByValue;
    std::string content;                         // the decoded bytes; for an embedded item its own message bytes
    std::shared_ptr<const MailMessage> embedded; // set for an embedded item
};

struct MailMessage {
    std::string subject;
    std::optional<int64_t> sentUtc; // seconds since 1970; none without a readable Date
    MailAddress from;
    std::vector<MailRecipient> recipients; // To, Cc, Bcc in that order
    std::string textBody;
    std::string htmlBody;
    std::vector<MailAttachment> attachments;
    std::string bytes; // the message's own bytes (RFC 5322), when it has them
    int64_t size = 0;
};

} // namespace platform::mail
