/*
 * Parses a mended copy of the message with GMime and copies what it finds into a MailMessage,
 * which keeps the caller's bytes unchanged. ReadMessage fills in the headers, then a PartWalk goes
 * through the MIME tree in order and sorts each leaf into a body or an attachment. An attached
 * message goes back through ReadMessage, so the two recurse into each other. Two separate limits
 * apply: one for the nesting of parts within a mail, one for mails within mails.
 */
#include "platform/mail/message/MessageParser.h"

#include "platform/mail/message/BareAddress.h"
#include "platform/mail/message/GMimeSupport.h"
#include "platform/mail/message/HeaderMending.h"
#include "platform/mail/message/HtmlText.h"
#include "platform/mail/message/SubjectText.h"
#include "platform/mail/objects/MailError.h"

namespace platform::mail {

namespace {

// A group is replaced by its members: a list of Ann and a group with Bob and Cy gives three
// recipients, all of the given type. A group inside a group is left out, which bounds the
// recursion. A null list adds nothing.
void AddAddresses(InternetAddressList* list, RecipientType type, std::vector<MailRecipient>& out, int depth = 0)
{
    if (!list)
        return;
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* entry = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(entry)) {
            if (depth == 0)
                AddAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(entry)), type, out, 1);
            continue;
        }
        const char* name = internet_address_get_name(entry);
        const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(entry));
        out.push_back({{name ? name : "", addr ? addr : ""}, type});
    }
}

// Takes the first parsed From entry. If there is none, or it has neither name nor address, the
// header text goes to BareAddress as a second try. The recipient type is only a filler, since the
// caller gets just the address.
MailAddress FirstSender(GMimeMessage* message)
{
    std::vector<MailRecipient> from;
    AddAddresses(g_mime_message_get_from(message), RecipientType::To, from);
    if (!from.empty() && !(from.front().who.name.empty() && from.front().who.address.empty()))
        return from.front().who;
    const char* text = g_mime_object_get_header(GMIME_OBJECT(message), "From");
    return text ? BareAddress(text).value_or(MailAddress{}) : MailAddress{};
}

class PartWalk {
public:
    PartWalk(MailMessage& out, int embeddedDepth) : out_(out), embeddedDepth_(embeddedDepth) {}

    void Visit(GMimeObject* part, int depth)
    {
        // The root has depth 0, so parts at depth 64 are still read and those at 65 are not.
        if (!part || depth > MaxPartDepth)
            return;
        if (GMIME_IS_MULTIPART(part)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(part);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count; ++i)
                Visit(g_mime_multipart_get_part(multipart, i), depth + 1);
        } else if (GMIME_IS_MESSAGE_PART(part)) {
            AddEmbedded(GMIME_MESSAGE_PART(part));
        } else if (GMIME_IS_PART(part)) {
            AddLeaf(GMIME_PART(part));
        }
    }

private:
    bool TakeAsBody(GMimePart* part, const char* subtype, std::string& body)
    {
        GMimeObject* object = GMIME_OBJECT(part);
        // An empty body string means "not found yet". An empty text part is therefore used up
        // without becoming an attachment, and a later part of the same subtype can still supply
        // the body.
        if (!body.empty() || !GMIME_IS_TEXT_PART(part) || g_mime_part_is_attachment(part)
            || !g_mime_content_type_is_type(g_mime_object_get_content_type(object), "text", subtype))
            return false;
        char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
        body = text ? text : "";
        g_free(text);
        return true;
    }

    void AddLeaf(GMimePart* part)
    {
        // The order of the tests makes a second text/plain part fall through to the attachments
        // once textBody is filled.
        if (TakeAsBody(part, "plain", out_.textBody) || TakeAsBody(part, "html", out_.htmlBody))
            return;
        const char* name = g_mime_part_get_filename(part);
        out_.attachments.push_back({name ? name : "", AttachmentType::ByValue, DecodedContent(part), nullptr});
    }

    void AddEmbedded(GMimeMessagePart* part)
    {
        GMimeMessage* inner = g_mime_message_part_get_message(part);
        if (!inner)
            return;
        MailAttachment attachment;
        attachment.type = AttachmentType::EmbeddedItem;
        // These bytes are written anew from the parsed tree, not cut out of the outer message.
        attachment.content = WriteToString(GMIME_OBJECT(inner));
        const char* name = g_mime_object_get_content_disposition_parameter(GMIME_OBJECT(part), "filename");
        // At depth 8 the mail is still attached with its bytes, but embedded stays null and
        // nothing inside it is read.
        if (embeddedDepth_ < MaxEmbeddedDepth)
            attachment.embedded =
                std::make_shared<const MailMessage>(ReadMessage(inner, attachment.content, embeddedDepth_ + 1));
        // Without a file name the subject serves, so a mail lacking both is called ".eml".
        attachment.fileName = name ? name : SubjectText(inner) + ".eml";
        out_.attachments.push_back(std::move(attachment));
    }

public:
    static MailMessage ReadMessage(GMimeMessage* message, std::string bytes, int embeddedDepth)
    {
        MailMessage out;
        out.subject = SubjectText(message);
        if (GDateTime* date = g_mime_message_get_date(message))
            out.sentUtc = g_date_time_to_unix(date);
        out.from = FirstSender(message);
        AddAddresses(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO), RecipientType::To, out.recipients);
        AddAddresses(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_CC), RecipientType::Cc, out.recipients);
        AddAddresses(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_BCC), RecipientType::Bcc, out.recipients);
        // Each message gets its own walk, so the part depth starts at 0 again inside an embedded
        // mail.
        PartWalk(out, embeddedDepth).Visit(g_mime_message_get_mime_part(message), 0);
        // The size has to be read before the bytes are moved away.
        out.size = static_cast<int64_t>(bytes.size());
        out.bytes = std::move(bytes);
        return out;
    }

private:
    MailMessage& out_;
    int embeddedDepth_;
};

} // namespace

MailMessage ParseMessage(std::string bytes)
{
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
        throw MailError("the message is empty");
    // Only the parser sees the mended text; the untouched bytes are moved into the result
    // afterwards.
    const GObjectPtr<GMimeMessage> message = ParseGMimeMessage(MendHeaderBlocks(bytes));
    if (!message)
        throw MailError("the message cannot be read");
    return PartWalk::ReadMessage(message.get(), std::move(bytes), 0);
}

} // namespace platform::mail
