/*
 * Turns a message into the contents of its saved forms and puts finished bytes on disk. The item
 * properties use BodyText and JoinedNames too, so saved text agrees with what callers read.
 */
#include "platform/mail/objects/SavedForms.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fs/Descriptor.h"
#include "platform/mail/message/HtmlText.h"
#include "platform/mail/objects/MailError.h"
#include "platform/mail/message/MessageBuilder.h"
#include "platform/mail/message/SentDate.h"

namespace platform::mail {

std::string BodyText(const MailMessage& message)
{
    // HTML is converted only when the text part is empty; if both are empty, so is the result.
    return message.textBody.empty() && !message.htmlBody.empty() ? HtmlToText(message.htmlBody) : message.textBody;
}

std::string JoinedNames(const MailMessage& message, RecipientType type)
{
    std::string out;
    for (const MailRecipient& recipient : message.recipients) {
        if (recipient.type != type)
            continue;
        if (!out.empty())
            out += "; ";
        out += recipient.who.Shown();
    }
    return out;
}

std::string TextForm(const MailMessage& message)
{
    std::string from = message.from.Shown();
    if (!message.from.address.empty())
        from += " [" + message.from.address + "]";
    std::string out = "From: " + from + "\n";
    out += "Sent: " + LocalTimeText(message.sentUtc) + "\n";
    out += "To: " + JoinedNames(message, RecipientType::To) + "\n";
    out += "Cc: " + JoinedNames(message, RecipientType::Cc) + "\n";
    out += "Subject: " + message.subject + "\n\n";
    out += BodyText(message);
    if (!out.ends_with('\n'))
        out += '\n';
    return out;
}

std::string EmlForm(const MailMessage& message)
{
    // Existing bytes are returned unchanged, so the saved mail is identical to what was read.
    return message.bytes.empty() ? BuildMessageBytes(message) : message.bytes;
}

void WriteNewFile(const std::string& path, std::string_view bytes)
{
    // O_EXCL joins the existence test and the creation in one step, so no other process can slip
    // in a file between them.
    const platform::fs::Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.Get() < 0)
        throw MailError("cannot create " + path + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may accept fewer bytes than asked: if 4 of 10 are taken, the next round offers
        // the remaining 6.
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved first because unlink may overwrite errno. The file removed is the one created
            // above.
            const int error = errno;
            ::unlink(path.c_str());
            throw MailError("cannot write " + path + ": " + std::strerror(error));
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace platform::mail
