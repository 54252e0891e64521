/*
 * Exposes one message, its attachments and its recipients as late-bound objects, and saves
 * messages and attachments to files. The item, its two collections and each attachment share one
 * constant message, so a part stays usable after the item it came from is released; an address
 * object holds its own values instead. An item comes from ReturnStoredItem with an id and a parent
 * maker, or from ReturnItemFromFile with neither, and the presence of the parent maker decides
 * what Save, Delete and Parent answer. All file output goes through WriteNewFile.
 */
#include "platform/mail/objects/MailItemObjects.h"

#include <fstream>
#include <iterator>
#include <limits>

#include "platform/mail/objects/AutomationSupport.h"
#include "platform/mail/message/MessageParser.h"
#include "platform/mail/objects/OutlookAutomation.h"
#include "platform/mail/objects/SavedForms.h"
#include "platform/mail/message/SentDate.h"

namespace platform::mail {

using namespace platform::com;

namespace {

// Sets the result and reports success in one expression, which keeps the table's handlers to a
// single return.
HRESULT Text(DispatchCall& call, std::string_view text)
{
    call.SetResult(Variant(text));
    return S_OK;
}

HRESULT Number(DispatchCall& call, int32_t value)
{
    call.SetResult(Variant(value));
    return S_OK;
}

// Sizes are 64-bit but callers receive a 32-bit number. 3000000000 becomes 2147483647, where a
// plain cast would give -1294967296.
int32_t ClampedSize(int64_t size)
{
    return static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

// An optional format argument: the given number, else the default.
int32_t FormatArgument(DispatchCall& call, size_t index, int32_t fallback)
{
    if (!call.Has(index))
        return fallback;
    // The argument is a variant, so the text "3" is accepted like the number 3. A value that
    // cannot be converted throws, which is why SaveAs calls this inside Guarded.
    Variant number;
    if (Failed(VariantChangeType(&number, &call.Arg(index), 0, VT_I4)))
        throw MailError("the save format is no number");
    return number.lVal;
}

std::string ReadSavedFile(const std::string& path)
{
    // Reads the bytes unchanged, zero bytes included. An empty file is no error here and gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw MailError("cannot open " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// The cast is well defined for any number because SaveFormat has int32_t as its underlying type; a
// value without a case, such as 4, leaves the switch and reaches the throw at the end.
void SaveMessageAs(const MailMessage& message, const std::string& path, int32_t format)
{
    switch (static_cast<SaveFormat>(format)) {
    case SaveFormat::Text: return WriteNewFile(path, TextForm(message));
    case SaveFormat::Eml: return WriteNewFile(path, EmlForm(message));
    case SaveFormat::Html:
        // Tested before WriteNewFile runs, so a refused HTML save leaves no empty file that would
        // block a later attempt under the same name.
        if (message.htmlBody.empty())
            throw MailError("the mail has no HTML body");
        return WriteNewFile(path, message.htmlBody);
    }
    throw MailError("the save format " + std::to_string(format) + " is not supported");
}

// A path that cannot be opened leaves here as a MailError exception and not as a failed HRESULT,
// so the caller has to catch it, for instance with Guarded.
HRESULT ReturnItemFromFile(DispatchCall& call, const std::string& path)
{
    auto message = std::make_shared<const MailMessage>(ParseMessage(ReadSavedFile(path)));
    // The empty id and empty parent maker mark the item as held in memory only.
    return ReturnObject<MailItemObject>(call, std::move(message), std::string(), MailItemObject::ParentMaker());
}

// Handlers too long for the table. MailItemObject names this struct as a friend, which gives them
// access to its private fields.
struct MailItemMembers {
    static const MailMessage& M(MailItemObject& self) { return *self.message_; }

    static HRESULT SaveAs(MailItemObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            // The path and format arguments are read before anything is written. Without a Type
            // argument the format is Eml, number 3.
            SaveMessageAs(M(self), call.Text(0), FormatArgument(call, 1, static_cast<int32_t>(SaveFormat::Eml)));
            return S_OK;
        });
    }
    // Items held in memory have no store to change; stored ones sit in a read-only store.
    static HRESULT Save(MailItemObject& self, DispatchCall& call)
    {
        // An empty std::function tests as false, so this one test separates stored items from
        // those in memory.
        if (self.parent_)
            return call.Raise(MailSource, "the mail store is read only");
        return S_OK;
    }
    static HRESULT Parent(MailItemObject& self, DispatchCall& call)
    {
        // This test has to come first, because calling an empty std::function throws
        // std::bad_function_call. For a stored item, each call makes a new folder object.
        if (!self.parent_)
            return call.Raise(MailSource, "the mail is held in memory only and has no folder");
        return self.parent_(call);
    }
};

const DispatchTable<MailItemObject>& MailItemObject::Members()
{
    using M = MailItemMembers;
    // Delete is bound to the Save handler: it raises an error for a stored item and reports
    // success without doing anything for one in memory. TO, CC, BCC and Body are worked out anew
    // on every read, and Body may convert the HTML each time, so a caller that needs them often
    // should keep the value. EntryID is empty for an item made from a file.
    static const auto table =
        DispatchTable<MailItemObject>()
            .Get(u"Class", 1, {}, VT_I4, [](MailItemObject&, DispatchCall& c) { return Number(c, ClassMail); })
            .Get(u"Subject", 2, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, M::M(s).subject); })
            .Get(u"SentOn", 3, {}, VT_DATE,
                 [](MailItemObject& s, DispatchCall& c) {
                     c.SetResult(Variant::Date(SentOnDate(M::M(s).sentUtc)));
                     return S_OK;
                 })
            .Get(u"Attachments", 4, {}, VT_DISPATCH,
                 [](MailItemObject& s, DispatchCall& c) { return ReturnObject<AttachmentsObject>(c, s.message_); })
            .Get(u"EntryID", 5, {}, VT_BSTR, [](MailItemObject& s, DispatchCall& c) { return Text(c, s.entryId_); })
            .Method(u"SaveAs", 6, {{u"Path", VT_BSTR}, {u"Type", VT_VARIANT, true}}, VT_EMPTY, &M::SaveAs)
            .Method(u"Save", 7, {}, VT_EMPTY, &M::Save)
            .Method(u"Delete", 8, {}, VT_EMPTY, &M::Save)
            .Get(u"CC", 9, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, JoinedNames(M::M(s), RecipientType::Cc)); })
            .Get(u"BCC", 10, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, JoinedNames(M::M(s), RecipientType::Bcc)); })
            .Get(u"TO", 11, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, JoinedNames(M::M(s), RecipientType::To)); })
            .Get(u"SenderName", 12, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, M::M(s).from.Shown()); })
            .Get(u"SenderEmailAddress", 13, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, M::M(s).from.address); })
            .Get(u"Size", 14, {}, VT_I4,
                 [](MailItemObject& s, DispatchCall& c) { return Number(c, ClampedSize(M::M(s).size)); })
            .Get(u"Body", 15, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, BodyText(M::M(s))); })
            .Get(u"HTMLBody", 16, {}, VT_BSTR,
                 [](MailItemObject& s, DispatchCall& c) { return Text(c, M::M(s).htmlBody); })
            .Get(u"Recipients", 17, {}, VT_DISPATCH,
                 [](MailItemObject& s, DispatchCall& c) { return ReturnObject<RecipientsObject>(c, s.message_); })
            .Get(u"Parent", 18, {}, VT_DISPATCH, &M::Parent);
    return table;
}

const DispatchTable<AttachmentsObject>& AttachmentsObject::Members()
{
    // Item checks the index once, when it creates the attachment object. That object later uses
    // the position without a check, which holds because the shared message is constant and its
    // attachment list cannot shrink.
    static const auto table =
        DispatchTable<AttachmentsObject>()
            .Get(u"Count", 1, {}, VT_I4,
                 [](AttachmentsObject& s, DispatchCall& c) {
                     return Number(c, static_cast<int32_t>(s.message_->attachments.size()));
                 })
            .GetOrCall(u"Item", 2, {{u"Index", VT_I4}}, VT_DISPATCH, [](AttachmentsObject& s, DispatchCall& c) {
                return Guarded(c, [&] {
                    return ReturnObject<AttachmentObject>(c, s.message_,
                                                          CheckedIndex(c.I4(0), s.message_->attachments.size()));
                });
            });
    return table;
}

struct AttachmentMembers {
    static HRESULT Type(AttachmentObject& self, DispatchCall& call)
    {
        return Number(call, static_cast<int32_t>(self.Attachment().type));
    }
    static HRESULT FileName(AttachmentObject& self, DispatchCall& call)
    {
        return Text(call, self.Attachment().fileName);
    }
    static HRESULT SaveAsFile(AttachmentObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            // Writes to the path the caller gave; the attachment's own file name plays no part. A
            // name that is already taken is refused.
            WriteNewFile(call.Text(0), self.Attachment().content);
            return S_OK;
        });
    }
};

const DispatchTable<AttachmentObject>& AttachmentObject::Members()
{
    using A = AttachmentMembers;
    // FileName and DisplayName share a handler and give the same text. Size counts the bytes of
    // the content, which are the bytes SaveAsFile writes.
    static const auto table =
        DispatchTable<AttachmentObject>()
            .GetOrCall(u"Type", 1, {}, VT_I4, &A::Type)
            .Get(u"FileName", 2, {}, VT_BSTR, &A::FileName)
            .Get(u"DisplayName", 3, {}, VT_BSTR, &A::FileName)
            .Get(u"Size", 4, {}, VT_I4,
                 [](AttachmentObject& s, DispatchCall& c) {
                     return Number(c, ClampedSize(static_cast<int64_t>(s.Attachment().content.size())));
                 })
            .Method(u"SaveAsFile", 5, {{u"Path", VT_BSTR}}, VT_EMPTY, &A::SaveAsFile);
    return table;
}

const DispatchTable<RecipientsObject>& RecipientsObject::Members()
{
    // The list holds recipients of all types together, in message order. A mail with two To and
    // one Cc recipient has a Count of 3, while the item's TO joins just two names.
    static const auto table =
        DispatchTable<RecipientsObject>()
            .Get(u"Count", 1, {}, VT_I4,
                 [](RecipientsObject& s, DispatchCall& c) {
                     return Number(c, static_cast<int32_t>(s.message_->recipients.size()));
                 })
            .GetOrCall(u"Item", 2, {{u"Index", VT_I4}}, VT_DISPATCH, [](RecipientsObject& s, DispatchCall& c) {
                return Guarded(c, [&] {
                    const MailRecipient& r =
                        s.message_->recipients[CheckedIndex(c.I4(0), s.message_->recipients.size())];
                    // Passes on the address and type rather than the message, so an address object
                    // does not keep the message and its attachments in memory.
                    return ReturnObject<AddressObject>(c, r.who, static_cast<int32_t>(r.type));
                });
            });
    return table;
}

const DispatchTable<AddressObject>& AddressObject::Members()
{
    // Name gives the shown form and Address the bare address field. Type is the number passed at
    // construction, so its meaning depends on who created the object.
    static const auto table =
        DispatchTable<AddressObject>()
            .Get(u"Name", 1, {}, VT_BSTR, [](AddressObject& s, DispatchCall& c) { return Text(c, s.who_.Shown()); })
            .Get(u"Address", 2, {}, VT_BSTR, [](AddressObject& s, DispatchCall& c) { return Text(c, s.who_.address); })
            .Get(u"Type", 3, {}, VT_I4, [](AddressObject& s, DispatchCall& c) { return Number(c, s.type_); });
    return table;
}

} // namespace platform::mail
