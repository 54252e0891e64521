// Reading a mail's attributes by late binding on the mail item and, with a CDO session, on the
// matching CDO message; without one the sender's address comes from a saved text copy.
#include "model/mail/FATMail.h"

#include <memory>
#include <optional>

#include "model/mail/MailAutomation.h"
#include "model/access/PrivateWorkFolder.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantDate.h"
#include "platform/text/Utf.h"
#include "platform/time/LocalTime.h"

using namespace platform::com;

namespace {

// 4501-01-01, the date that stands for "none".
constexpr DATE NoSentDate = 949998.0;

std::optional<platform::time::FileTime> LocalDateToUtc(DATE date)
{
    DateParts parts;
    if (!VariantTimeToDateParts(date, parts))
        return std::nullopt;
    platform::time::SystemTime local;
    local.year = static_cast<uint16_t>(parts.year);
    local.month = static_cast<uint16_t>(parts.month);
    local.day = static_cast<uint16_t>(parts.day);
    local.hour = static_cast<uint16_t>(parts.hour);
    local.minute = static_cast<uint16_t>(parts.minute);
    local.second = static_cast<uint16_t>(parts.second);
    return platform::time::LocalToUtc(local);
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

} // namespace

FATMail::FATMail(AttributeTemplate* catalogue, const KindSettings& settings, IDispatch* session, IDispatch* mailItem,
                 std::string_view name, std::string_view location)
    : FATFile(catalogue, settings, 0, 0)
{
    // A mail that is not there gets no attributes.
    if (!mailItem)
        return;
    // Its value slots.
    slots_.Create();
    // The wrapper is shared with the inspection walking the mails: its title comes back after.
    AutomationWrapper* wrapper = GetMailAutomation();
    const std::optional<std::string> previousTitle = wrapper ? wrapper->ReportTitle() : std::nullopt;
    if (wrapper)
        wrapper->SetReportTitle(OutlookAutomationTitle);
    // The item is saved as an .eml, so that is its file name and type.
    StoreText(FILE_NAME, std::string(name) + ".eml");
    StoreText(FILE_TYPE, "eml");
    if (!location.empty())
        StoreText(FILE_LOCATION, location);
    StoreText(MAIL_SUBJECT, name);
    // The mail's own properties.
    ReadMailProperties(*mailItem, session, settings.WorkFolder);
    // The wrapper's earlier title back.
    if (wrapper && previousTitle)
        wrapper->SetReportTitle(*previousTitle);
    else if (wrapper)
        wrapper->FreeReportTitle();
}

void FATMail::ReadMailProperties(IDispatch& mailItem, IDispatch* session, std::string_view workFolder)
{
    // The entry id, and the store id of the folder holding the mail.
    const std::optional<std::string> entryId = MailText(MailGet(&mailItem, u"EntryID"));
    if (entryId)
        StoreText(MAIL_ENTRY_ID, *entryId);
    const ComPtr<IDispatch> folder = MailObject(MailGet(&mailItem, u"Parent"));
    const std::optional<std::string> storeId = MailText(MailGet(folder.Get(), u"StoreID"));
    // The same message through the messaging session, which tells the sender's address.
    ComPtr<IDispatch> cdoMessage;
    if (session && entryId && storeId) {
        cdoMessage = MailObject(MailCall(session, u"GetMessage", {Variant(*entryId), Variant(*storeId)}));
    }
    // When it was sent, its texts and its first recipient.
    ReadSentOn(mailItem);
    ReadTexts(mailItem);
    ReadFirstRecipient(mailItem);
    // The sender, from the session's message when there is one, else from the mail's text.
    if (session && cdoMessage)
        ReadSender(mailItem, cdoMessage.Get());
    else
        ReadSenderFromTextCopy(mailItem, workFolder);
    // The session's message is released on leaving.
}

void FATMail::ReadSentOn(IDispatch& mailItem)
{
    const std::optional<Variant> sent = MailGet(&mailItem, u"SentOn");
    if (!sent || sent->vt != VT_DATE || sent->date >= NoSentDate)
        return;
    if (const auto utc = LocalDateToUtc(sent->date)) {
        StoreValue(MAIL_DATE_SENT, &*utc);
        StoreValue(MAIL_TIME_SENT, &*utc);
    }
}

void FATMail::ReadTexts(IDispatch& mailItem)
{
    const std::pair<const char16_t*, int32_t> texts[] = {
        {u"CC", MAIL_CC}, {u"BCC", MAIL_BCC}, {u"TO", MAIL_TO}, {u"SenderName", MAIL_FROM}};
    for (const auto& [member, id] : texts)
        if (const auto text = MailText(MailGet(&mailItem, member)); text && !text->empty())
            StoreText(id, *text);
    if (const std::optional<Variant> size = MailGet(&mailItem, u"Size")) {
        Variant number;
        if (Succeeded(VariantChangeType(&number, &*size, 0, VT_I4))) {
            const int64_t bytes = number.lVal; // sign-extended, as the item gives 32 bits
            StoreValue(FILE_SIZE, &bytes);
        }
    }
    if (const auto body = MailText(MailGet(&mailItem, u"Body")); body && !body->empty())
        StoreText(MAIL_BODY, platform::text::FirstCharacters(*body, BodyLength));
}

void FATMail::ReadFirstRecipient(IDispatch& mailItem)
{
    const ComPtr<IDispatch> recipients = MailObject(MailGet(&mailItem, u"Recipients"));
    const std::optional<Variant> count = MailGet(recipients.Get(), u"Count");
    if (!count || count->vt != VT_I4 || count->lVal == 0)
        return;
    const ComPtr<IDispatch> recipient = MailObject(MailGet(recipients.Get(), u"Item", {Variant(int32_t{1})}));
    if (const auto address = MailText(MailGet(recipient.Get(), u"Address")); address && !address->empty())
        StoreText(MAIL_RECEPIENT, *address);
}

void FATMail::ReadSender(IDispatch& mailItem, IDispatch* cdoMessage)
{
    const ComPtr<IDispatch> sender = MailObject(MailGet(cdoMessage, u"Sender"));
    const std::optional<std::string> address =
        sender ? MailText(MailGet(sender.Get(), u"Address")) : MailText(MailGet(&mailItem, u"SenderName"));
    if (address && !address->empty())
        StoreText(MAIL_SENDER_NAME, *address);
}

void FATMail::ReadSenderFromTextCopy(IDispatch& mailItem, std::string_view workFolder)
{
    const PrivateWorkFolder folder(workFolder);
    if (folder.Path().empty())
        return;
    const std::string copy = folder.Path() + "mail.txt";
    if (!MailCall(&mailItem, u"SaveAs", {Variant(copy), Variant(int16_t{0})}))
        return;
    const File file(std::fopen(copy.c_str(), "re"), &std::fclose);
    if (!file)
        return;
    if (const std::string address = ScanSenderAddress(file.get()); !address.empty())
        StoreText(MAIL_SENDER_NAME, address);
}

namespace {

// The next whole line without its line break, however long; none at the end of the file.
std::optional<std::string> ReadTrimmedLine(std::FILE* file)
{
    std::string text;
    int c = 0;
    while ((c = std::getc(file)) != EOF && c != '\n')
        text.push_back(static_cast<char>(c));
    if (c == EOF && text.empty())
        return std::nullopt;
    while (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

} // namespace

std::string ScanSenderAddress(std::FILE* file)
{
    std::string candidate;
    while (const std::optional<std::string> line = ReadTrimmedLine(file)) {
        const std::string& text = *line;
        if (const size_t open = text.find('['); open != std::string::npos) {
            const size_t close = text.find(']', open + 1);
            const std::string inside =
                text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            return inside.find('@') != std::string::npos ? inside : std::string();
        }
        if (candidate.empty()) {
            size_t from = text.find("From: ");
            if (from == std::string::npos)
                from = text.find("FROM: ");
            if (from != std::string::npos) {
                const std::string rest = text.substr(from + 6);
                if (rest.find('@') != std::string::npos && rest.find('.') != std::string::npos)
                    candidate = rest;
            }
        }
        if (text.find("To:") != std::string::npos || text.find("TO:") != std::string::npos)
            return candidate;
    }
    return {};
}
