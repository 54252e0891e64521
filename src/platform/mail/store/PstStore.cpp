#include "platform/mail/store/PstStore.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>

#include "platform/mail/store/FolderStores.h"
#include "platform/mail/objects/MailError.h"
#include "platform/mail/message/MessageBuilder.h"
#include "platform/mail/message/MessageParser.h"
#include "platform/mail/store/PffSupport.h"

namespace platform::mail {

namespace fs = std::filesystem;

namespace {

// Property tags (their 16-bit ids) read from the file.
enum Property : uint32_t {
    Subject = 0x0037,
    ClientSubmitTime = 0x0039,
    SentRepresentingName = 0x0042,
    SentRepresentingAddress = 0x0065,
    RecipientKind = 0x0C15,
    SenderName = 0x0C1A,
    SenderAddress = 0x0C1F,
    MessageSize = 0x0E08,
    Body = 0x1000,
    Html = 0x1013,
    DisplayName = 0x3001,
    EmailAddress = 0x3003,
    AttachFilename = 0x3704,
    AttachLongFilename = 0x3707,
    ContainerClass = 0x3613,
    IpmSubtreeEntryId = 0x35E0,
    SmtpAddress = 0x39FE,
    InternetCodePage = 0x3FDE,
    SenderSmtpAddress = 0x5D01,
    StorePassword = 0x67FF,
};

constexpr int MaxFolderDepth = 64;
constexpr uint32_t Utf8CodePage = 65001;

// One open file, shared by the store's entries; libpff is not safe on one handle from two threads.
struct PstFile {
    std::mutex lock;
    pff::File file;
};

std::string PasswordText(const std::string& path)
{
    return "the personal-folders file " + path + " is password protected";
}

std::string Or(std::optional<std::string> first, std::optional<std::string> second)
{
    if (first && !first->empty())
        return std::move(*first);
    return second ? std::move(*second) : std::string();
}

// A subject may start with 0x01 and the length of its prefix ("RE: "), which is no text.
std::string SubjectText(std::string subject)
{
    if (subject.size() >= 2 && subject[0] == '\x01')
        subject.erase(0, 2);
    return subject;
}

std::optional<int64_t> UnixSeconds(std::optional<uint64_t> fileTime)
{
    constexpr uint64_t TicksPerSecond = 10'000'000;
    constexpr int64_t EpochDifference = 11'644'473'600;
    if (!fileTime || *fileTime == 0)
        return std::nullopt;
    return static_cast<int64_t>(*fileTime / TicksPerSecond) - EpochDifference;
}

// The HTML body is kept in the mail's own code page.
std::string HtmlText(libpff_item_t* message)
{
    std::string html = pff::Binary(message, Html).value_or("");
    const uint32_t codePage = pff::Number(message, InternetCodePage).value_or(Utf8CodePage);
    if (html.empty() || codePage == Utf8CodePage || codePage == 20127)
        return html;
    const std::string from = "CP" + std::to_string(codePage);
    gsize written = 0;
    gchar* converted =
        g_convert(html.data(), static_cast<gssize>(html.size()), "UTF-8", from.c_str(), nullptr, &written, nullptr);
    if (!converted)
        return html;
    std::string out(converted, written);
    g_free(converted);
    return out;
}

RecipientType KindOf(uint32_t kind)
{
    switch (kind & 0x0F) {
    case 2: return RecipientType::Cc;
    case 3: return RecipientType::Bcc;
    default: return RecipientType::To;
    }
}

void ReadRecipients(libpff_item_t* message, MailMessage& out)
{
    libpff_item_t* raw = nullptr;
    pff::Error error;
    if (error.Check(libpff_message_get_recipients(message, &raw, &error), "cannot read the recipients") != 1)
        return;
    const pff::Item recipients(raw);
    int count = 0;
    pff::Error countError;
    countError.Check(libpff_item_get_number_of_record_sets(raw, &count, &countError), "cannot count the recipients");
    for (int i = 0; i < count; ++i) {
        MailRecipient recipient;
        recipient.type = KindOf(pff::Number(raw, RecipientKind, i).value_or(1));
        recipient.who.address = Or(pff::Text(raw, SmtpAddress, i), pff::Text(raw, EmailAddress, i));
        recipient.who.name = pff::Text(raw, DisplayName, i).value_or("");
        out.recipients.push_back(std::move(recipient));
    }
    std::stable_sort(out.recipients.begin(), out.recipients.end(),
                     [](const MailRecipient& a, const MailRecipient& b) { return a.type < b.type; });
}

MailMessage ReadMessage(libpff_item_t* message, int embeddedDepth);

std::string AttachmentData(libpff_item_t* attachment)
{
    size64_t size = 0;
    pff::Error error;
    error.Check(libpff_attachment_get_data_size(attachment, &size, &error), "cannot read an attachment's size");
    std::string data(static_cast<size_t>(size), '\0');
    size_t done = 0;
    while (done < data.size()) {
        pff::Error readError;
        const ssize_t read = libpff_attachment_data_read_buffer(
            attachment, reinterpret_cast<uint8_t*>(data.data() + done), data.size() - done, &readError);
        readError.Check(read < 0 ? -1 : 1, "cannot read an attachment");
        if (read == 0)
            throw MailError("an attachment ends before its size");
        done += static_cast<size_t>(read);
    }
    return data;
}

// Attachments that cannot be read are left out: one broken part costs the mail nothing else.
void ReadAttachment(libpff_item_t* message, int index, int embeddedDepth, MailMessage& out)
{
    libpff_item_t* raw = nullptr;
    pff::Error error;
    if (libpff_message_get_attachment(message, index, &raw, &error) != 1)
        return;
    const pff::Item attachment(raw);
    int kind = 0;
    pff::Error kindError;
    if (libpff_attachment_get_type(raw, &kind, &kindError) != 1)
        return;
    MailAttachment item;
    item.fileName = Or(pff::Text(raw, AttachLongFilename), pff::Text(raw, AttachFilename));
    if (kind == LIBPFF_ATTACHMENT_TYPE_DATA) {
        item.content = AttachmentData(raw);
    } else if (kind == LIBPFF_ATTACHMENT_TYPE_ITEM) {
        if (embeddedDepth >= MaxEmbeddedDepth)
            return;
        libpff_item_t* innerRaw = nullptr;
        pff::Error innerError;
        if (libpff_attachment_get_item(raw, &innerRaw, &innerError) != 1)
            return;
        const pff::Item inner(innerRaw);
        auto embedded = std::make_shared<MailMessage>(ReadMessage(innerRaw, embeddedDepth + 1));
        item.type = AttachmentType::EmbeddedItem;
        item.content = embedded->bytes;
        if (item.fileName.empty())
            item.fileName = embedded->subject + ".eml";
        item.embedded = std::move(embedded);
    } else {
        return; // a reference to a file elsewhere holds no content here
    }
    out.attachments.push_back(std::move(item));
}

void ReadAttachments(libpff_item_t* message, int embeddedDepth, MailMessage& out)
{
    int count = 0;
    pff::Error error;
    if (libpff_message_get_number_of_attachments(message, &count, &error) != 1)
        return;
    for (int i = 0; i < count; ++i) {
        try {
            ReadAttachment(message, i, embeddedDepth, out);
        } catch (const MailError&) {
        }
    }
}

MailMessage ReadMessage(libpff_item_t* message, int embeddedDepth)
{
    MailMessage out;
    out.subject = SubjectText(pff::Text(message, Subject).value_or(""));
    out.sentUtc = UnixSeconds(pff::FileTime(message, ClientSubmitTime));
    out.from.name = Or(pff::Text(message, SenderName), pff::Text(message, SentRepresentingName));
    out.from.address = Or(Or(pff::Text(message, SenderSmtpAddress), pff::Text(message, SenderAddress)),
                          pff::Text(message, SentRepresentingAddress));
    ReadRecipients(message, out);
    out.textBody = pff::Text(message, Body).value_or("");
    out.htmlBody = HtmlText(message);
    ReadAttachments(message, embeddedDepth, out);
    out.bytes = BuildMessageBytes(out);
    const uint32_t size = pff::Number(message, MessageSize).value_or(0);
    out.size = size ? size : static_cast<int64_t>(out.bytes.size());
    return out;
}

pff::Item ItemById(libpff_file_t* file, uint32_t id)
{
    libpff_item_t* raw = nullptr;
    pff::Error error;
    if (error.Check(libpff_file_get_item_by_identifier(file, id, &raw, &error), "cannot find a mail in the file") != 1)
        throw MailError("cannot find a mail in the file");
    return pff::Item(raw);
}

uint32_t IdOf(libpff_item_t* item)
{
    uint32_t id = 0;
    pff::Error error;
    error.Check(libpff_item_get_identifier(item, &id, &error), "cannot read an item's identifier");
    return id;
}

std::string KeyOf(uint32_t id)
{
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%08X", id);
    return text.data();
}

class PstEntry final : public MessageEntry {
public:
    PstEntry(std::shared_ptr<PstFile> file, uint32_t id) : file_(std::move(file)), id_(id), key_(KeyOf(id)) {}
    const std::string& Key() const override { return key_; }
    MailMessage Load() const override
    {
        const std::lock_guard lock(file_->lock);
        const pff::Item item = ItemById(file_->file.get(), id_);
        return ReadMessage(item.get(), 0);
    }

private:
    std::shared_ptr<PstFile> file_;
    uint32_t id_;
    std::string key_;
};

// Folders of other items (contacts, calendars, tasks) are no mail folders.
bool IsMailClass(const std::string& containerClass)
{
    return containerClass.empty() || containerClass == "IPF.Note" || containerClass.starts_with("IPF.Note.");
}

void AddMessages(MailFolder& folder, libpff_item_t* item, const std::shared_ptr<PstFile>& file)
{
    int count = 0;
    pff::Error error;
    error.Check(libpff_folder_get_number_of_sub_messages(item, &count, &error), "cannot count a folder's mails");
    for (int i = 0; i < count; ++i) {
        libpff_item_t* raw = nullptr;
        pff::Error messageError;
        if (libpff_folder_get_sub_message(item, i, &raw, &messageError) != 1)
            continue; // a damaged entry costs only its own mail
        const pff::Item message(raw);
        folder.messages.push_back(std::make_unique<PstEntry>(file, IdOf(raw)));
    }
}

void AddFolders(MailFolder& folder, libpff_item_t* item, const std::shared_ptr<PstFile>& file, int depth)
{
    if (depth > MaxFolderDepth)
        return;
    int count = 0;
    pff::Error error;
    error.Check(libpff_folder_get_number_of_sub_folders(item, &count, &error), "cannot count a folder's subfolders");
    for (int i = 0; i < count; ++i) {
        libpff_item_t* raw = nullptr;
        pff::Error folderError;
        if (libpff_folder_get_sub_folder(item, i, &raw, &folderError) != 1)
            continue;
        const pff::Item sub(raw);
        MailFolder& child = folder.AddChild(pff::Text(raw, DisplayName).value_or(""), KeyOf(IdOf(raw)));
        child.holdsMail = IsMailClass(pff::Text(raw, ContainerClass).value_or(""));
        if (child.holdsMail)
            AddMessages(child, raw, file);
        AddFolders(child, raw, file, depth + 1);
    }
}

// The folders a user sees: those below the top of the personal folders, else below the root.
pff::Item TopFolder(libpff_file_t* file, libpff_item_t* store)
{
    const std::string entryId = pff::Binary(store, IpmSubtreeEntryId).value_or("");
    libpff_item_t* raw = nullptr;
    if (entryId.size() >= 24) {
        uint32_t id = 0;
        for (std::size_t i = 4; i-- > 0;)
            id = (id << 8) | static_cast<unsigned char>(entryId[20 + i]);
        pff::Error error;
        if (libpff_file_get_item_by_identifier(file, id, &raw, &error) == 1)
            return pff::Item(raw);
    }
    pff::Error error;
    if (error.Check(libpff_file_get_root_folder(file, &raw, &error), "cannot read the root folder") != 1)
        throw MailError("the file has no root folder");
    return pff::Item(raw);
}

} // namespace

bool IsPstFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    return in.read(magic.data(), magic.size()) && std::string_view(magic.data(), magic.size()) == "!BDN";
}

std::unique_ptr<MailStore> ReadPstFile(const fs::path& file)
{
    const std::string path = CanonicalPath(file);
    auto shared = std::make_shared<PstFile>();
    shared->file = pff::OpenFile(path);
    libpff_file_t* handle = shared->file.get();

    libpff_item_t* raw = nullptr;
    pff::Error error;
    if (error.Check(libpff_file_get_message_store(handle, &raw, &error), "cannot read the message store") != 1)
        throw MailError("the file " + path + " has no message store");
    const pff::Item store(raw);
    if (pff::Number(raw, StorePassword).value_or(0) != 0)
        throw MailError(PasswordText(path));

    auto root = std::make_unique<MailFolder>();
    root->name = Or(pff::Text(raw, DisplayName), file.stem().string());
    const pff::Item top = TopFolder(handle, raw);
    AddFolders(*root, top.get(), shared, 0);
    return std::make_unique<MailStore>(path, std::move(root));
}

} // namespace platform::mail
