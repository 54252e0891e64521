/*
 * Builds a GMime tree from a MailMessage and writes it out as bytes. BuildMessage sets the
 * headers, takes the body from BodyPart and, when there are attachments, wraps both in a
 * multipart/mixed. AttachmentPart calls BuildMessage again for an embedded mail, with a depth
 * count that ends the recursion. GObjectPtr owns each new object, and adding a part to its parent
 * takes a further reference, so the local pointers may let go afterwards.
 */
#include "platform/mail/message/MessageBuilder.h"

#include "platform/mail/message/GMimeSupport.h"
#include "platform/mail/message/MessageParser.h"

namespace platform::mail {

namespace {

// Declared ahead because AttachmentPart and BuildMessage call each other.
GObjectPtr<GMimeMessage> BuildMessage(const MailMessage& message, int depth);

GObjectPtr<GMimeObject> TextPart(const char* subtype, const std::string& text)
{
    GObjectPtr<GMimeTextPart> part(g_mime_text_part_new_with_subtype(subtype));
    g_mime_text_part_set_text(part.get(), text.c_str());
    // release() hands the one reference over to the pointer of the base type; get() here would
    // leave two owners for it.
    return GObjectPtr<GMimeObject>(GMIME_OBJECT(part.release()));
}

GObjectPtr<GMimeObject> BodyPart(const MailMessage& message)
{
    // With both bodies empty this still gives an empty text/plain part, so a message is never
    // without a body part.
    if (message.htmlBody.empty())
        return TextPart("plain", message.textBody);
    if (message.textBody.empty())
        return TextPart("html", message.htmlBody);
    GObjectPtr<GMimeMultipart> alternative(g_mime_multipart_new_with_subtype("alternative"));
    // Plain text goes first: in multipart/alternative the later part is the richer one, and
    // readers show the last one they can handle.
    g_mime_multipart_add(alternative.get(), TextPart("plain", message.textBody).get());
    g_mime_multipart_add(alternative.get(), TextPart("html", message.htmlBody).get());
    return GObjectPtr<GMimeObject>(GMIME_OBJECT(alternative.release()));
}

GObjectPtr<GMimeObject> AttachmentPart(const MailAttachment& attachment, int depth)
{
    // The outer mail has depth 0, so embedded mails are built down to depth 8. One still deeper is
    // written from its content bytes as an ordinary octet-stream attachment.
    if (attachment.embedded && depth < MaxEmbeddedDepth) {
        GObjectPtr<GMimeMessage> inner = BuildMessage(*attachment.embedded, depth + 1);
        GObjectPtr<GMimeMessagePart> part(g_mime_message_part_new_with_message("rfc822", inner.get()));
        return GObjectPtr<GMimeObject>(GMIME_OBJECT(part.release()));
    }
    GObjectPtr<GMimePart> part(g_mime_part_new_with_type("application", "octet-stream"));
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(attachment.content.data(), attachment.content.size()));
    // The default encoding says that the stream holds plain bytes; the base64 set below is applied
    // when the part is written.
    GObjectPtr<GMimeDataWrapper> content(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    g_mime_part_set_filename(part.get(), attachment.fileName.c_str());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return GObjectPtr<GMimeObject>(GMIME_OBJECT(part.release()));
}

void AddAddress(GMimeMessage* message, GMimeAddressType type, const MailAddress& who)
{
    // One of the two is enough, so a sender known by name alone still gets a header.
    if (!who.address.empty() || !who.name.empty())
        g_mime_message_add_mailbox(message, type, who.name.c_str(), who.address.c_str());
}

void SetHeaders(GMimeMessage* out, const MailMessage& message)
{
    AddAddress(out, GMIME_ADDRESS_TYPE_FROM, message.from);
    for (const MailRecipient& recipient : message.recipients) {
        const GMimeAddressType type = recipient.type == RecipientType::Cc ? GMIME_ADDRESS_TYPE_CC
            : recipient.type == RecipientType::Bcc                        ? GMIME_ADDRESS_TYPE_BCC
                                                                          : GMIME_ADDRESS_TYPE_TO;
        AddAddress(out, type, recipient.who);
    }
    g_mime_message_set_subject(out, message.subject.c_str(), "utf-8");
    if (message.sentUtc) {
        GDateTime* date = g_date_time_new_from_unix_utc(*message.sentUtc);
        // GLib gives null for a time outside the years 1 to 9999, and the message then gets no
        // date from here.
        if (date) {
            g_mime_message_set_date(out, date);
            g_date_time_unref(date);
        }
    }
}

GObjectPtr<GMimeMessage> BuildMessage(const MailMessage& message, int depth)
{
    GObjectPtr<GMimeMessage> out(g_mime_message_new(TRUE));
    SetHeaders(out.get(), message);
    GObjectPtr<GMimeObject> body = BodyPart(message);
    if (message.attachments.empty()) {
        g_mime_message_set_mime_part(out.get(), body.get());
        return out;
    }
    GObjectPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), body.get());
    for (const MailAttachment& attachment : message.attachments)
        g_mime_multipart_add(mixed.get(), AttachmentPart(attachment, depth).get());
    g_mime_message_set_mime_part(out.get(), GMIME_OBJECT(mixed.get()));
    return out;
}

} // namespace

std::string BuildMessageBytes(const MailMessage& message)
{
    EnsureGMime();
    return WriteToString(GMIME_OBJECT(BuildMessage(message, 0).get()));
}

} // namespace platform::mail
