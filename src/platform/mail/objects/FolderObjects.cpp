/*
 * Serves the folder side of the mail object model to late-bound callers. Each class publishes a
 * static table that binds member names to handlers, and a handler answers with a plain value or
 * with a new object around a folder, a folder list or a message. The path runs from the profile's
 * stores to a FolderRef, on to a FolderObject or ItemsObject, and ends in ReturnStoredItem, which
 * loads one message. New folder and list objects receive the same shared profile, and a FolderRef
 * carries its store so that the raw folder pointer stays valid. Failed lookups throw MailError
 * inside Guarded; the installed picker is process-wide and locked by a mutex.
 */
#include "platform/mail/objects/FolderObjects.h"

#include <mutex>

#include "platform/mail/objects/AutomationSupport.h"
#include "platform/mail/store/EntryId.h"
#include "platform/mail/objects/MailItemObjects.h"
#include "platform/mail/objects/OutlookAutomation.h"
#include "platform/com/MemberCall.h"
#include "platform/text/AsciiCase.h"

namespace platform::mail {

using namespace platform::com;

namespace {

// Built on first use, so the mutex exists even when a static initializer elsewhere installs a
// picker.
std::mutex& PickerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold PickerMutex while using the returned reference. The picker starts empty, which PickFolder
// treats as nothing picked.
FolderPicker& InstalledPicker()
{
    static FolderPicker picker;
    return picker;
}

// Dereferences ref.folder without a test, so callers must have ruled out null before they get
// here.
HRESULT ReturnFolder(DispatchCall& call, const std::shared_ptr<MailProfile>& profile, const FolderRef& ref)
{
    return ReturnObject<FolderObject>(call, profile, ref.store, *ref.folder);
}

// Searches depth first: a child is tested, then its whole subtree, and only then its next sibling.
// With root children Archive, which holds its own Inbox, and INBOX, in that order, the result is
// the one inside Archive. The folder passed in is not tested itself, and null means that no
// descendant matched.
MailFolder* FindInbox(const MailFolder& folder)
{
    for (const auto& child : folder.children) {
        // A folder named Inbox that holds no mail is passed over, but its subfolders are still
        // searched below.
        if (child->holdsMail && text::EqualsIgnoreAsciiCase(child->name, "Inbox"))
            return child.get();
        if (MailFolder* found = FindInbox(*child))
            return found;
    }
    return nullptr;
}

// Looks at direct children only, in their stored order; a mail folder two levels down is not
// found.
MailFolder* FirstMailFolder(const MailFolder& folder)
{
    for (const auto& child : folder.children)
        if (child->holdsMail)
            return child.get();
    return nullptr;
}

// Resolves an id in two steps, store path to attached store and folder key to folder. A missing
// store and a missing folder give the same error, and a returned ref has a non-null folder.
FolderRef FolderById(const MailProfile& profile, std::string_view id)
{
    const auto parts = ParseEntryId(id);
    // Ids of stores ('S') and messages ('M') can parse as well, so the kind is tested before the
    // keys are used.
    if (!parts || parts->kind != 'F')
        throw MailError("no folder has the id " + std::string(id));
    const auto store = profile.FindStore(parts->storePath);
    MailFolder* folder = store ? store->FindFolder(parts->folderKey) : nullptr;
    if (!folder)
        throw MailError("the folder of the id " + std::string(id) + " is not open");
    return {store, folder};
}

// Reads a text property of an object by name, as any late-bound caller would.
std::string TextProperty(IDispatch* object, const char16_t* name)
{
    // The conditions run left to right: the null test guards the call, and the type test guards
    // the read of bstrVal, which shares its storage with the other value kinds of a variant.
    // Asking by name means that the object need not be a FolderObject.
    Variant result;
    if (!object || Failed(CallMember(*object, name, DISPATCH_PROPERTYGET, {}, &result)) || result.vt != VT_BSTR)
        throw MailError("the object is no folder of a store");
    return BstrToUtf8(result.bstrVal);
}

} // namespace

FolderPicker ReplaceFolderPicker(FolderPicker picker)
{
    // The swap happens under the lock, and handing back the old picker lets a caller restore it
    // later.
    const std::lock_guard lock(PickerMutex());
    return std::exchange(InstalledPicker(), std::move(picker));
}

// Has no Guarded of its own; the handlers in this file call it from inside theirs.
HRESULT ReturnStoredItem(DispatchCall& call, const std::shared_ptr<MailProfile>& profile, const FolderRef& folder,
                         const MessageEntry& entry)
{
    auto message = std::make_shared<const MailMessage>(entry.Load());
    // The id joins store path, folder key and message key, the three parts GetItemFromID needs to
    // find the message again.
    std::string id = MakeMessageId(folder.store->Path(), folder.folder->key, entry.Key());
    // Captures profile and folder by value. The item thereby keeps the store alive and can still
    // answer Parent after the folder object it came from is released.
    MailItemObject::ParentMaker parent = [profile, folder](DispatchCall& c) {
        return ReturnFolder(c, profile, folder);
    };
    return ReturnObject<MailItemObject>(call, std::move(message), std::move(id), std::move(parent));
}

struct NamespaceMembers {
    static HRESULT GetDefaultFolder(NamespaceObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            if (call.I4(0) != DefaultFolderInbox)
                throw MailError("only the inbox is a default folder of a mail profile");
            // Only the first store is consulted, so an Inbox in a later store is not found even
            // when this one has none.
            const auto& store = self.profile_->Stores().front();
            MailFolder* inbox = FindInbox(store->Root());
            if (!inbox)
                inbox = FirstMailFolder(store->Root());
            if (!inbox)
                throw MailError("the mail profile holds no mail folder");
            return ReturnFolder(call, self.profile_, {store, inbox});
        });
    }
    static HRESULT GetFolderFromID(NamespaceObject& self, DispatchCall& call)
    {
        // The optional EntryIDStore argument is accepted but not read, because the folder id
        // already contains the store's path.
        return Guarded(call,
                       [&] { return ReturnFolder(call, self.profile_, FolderById(*self.profile_, call.Text(0))); });
    }
    static HRESULT PickFolder(NamespaceObject& self, DispatchCall& call)
    {
        // The picker is copied under the lock and run after its release. It may wait on a user for
        // a long time, and one that called ReplaceFolderPicker while the lock was held would block
        // on this non-recursive mutex.
        FolderPicker picker;
        {
            const std::lock_guard lock(PickerMutex());
            picker = InstalledPicker();
        }
        // No picker, a cancelled choice, a store that is not attached and an unknown folder key
        // all end as a null folder.
        const auto picked = picker ? picker(self.profile_->Stores()) : std::nullopt;
        const auto store = picked ? self.profile_->FindStore(picked->storePath) : nullptr;
        MailFolder* folder = store ? store->FindFolder(picked->folderKey) : nullptr;
        if (!folder) {
            // Success with a null object, not an error, so a caller can test the result for
            // Nothing.
            call.SetResult(Variant(static_cast<IDispatch*>(nullptr))); // nothing picked
            return S_OK;
        }
        return ReturnFolder(call, self.profile_, {store, folder});
    }
    static HRESULT Folders(NamespaceObject& self, DispatchCall& call)
    {
        // Each ref shares ownership of its store, so a list handed out before RemoveStore still
        // points at live folders.
        std::vector<FolderRef> roots;
        for (const auto& store : self.profile_->Stores())
            roots.push_back({store, &store->Root()});
        return ReturnObject<FoldersObject>(call, self.profile_, std::move(roots));
    }
    static HRESULT AddStore(NamespaceObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            self.profile_->AddStore(call.Text(0));
            return S_OK;
        });
    }
    static HRESULT RemoveStore(NamespaceObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            // Reads StoreID rather than EntryID, so any folder of the store will do, not just its
            // top folder.
            const auto parts = ParseEntryId(TextProperty(call.Dispatch(0), u"StoreID"));
            if (!parts || parts->kind != 'S' || !self.profile_->RemoveStore(parts->storePath))
                throw MailError("the folder belongs to no attached store");
            return S_OK;
        });
    }
    static HRESULT GetItemFromID(NamespaceObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            const std::string id = call.Text(0);
            const auto parts = ParseEntryId(id);
            if (!parts || parts->kind != 'M')
                throw MailError("no mail has the id " + id);
            // Rebuilds the folder's id from the message id so that FolderById does the lookup and
            // its checks. An id for store S, folder F and message K first finds F in S, then K
            // among the messages of F.
            const FolderRef folder = FolderById(*self.profile_, MakeFolderId(parts->storePath, parts->folderKey));
            const MessageEntry* entry = folder.folder->FindMessage(parts->messageKey);
            if (!entry)
                throw MailError("no mail has the id " + id);
            return ReturnStoredItem(call, self.profile_, folder, *entry);
        });
    }
};

const DispatchTable<NamespaceObject>& NamespaceObject::Members()
{
    using N = NamespaceMembers;
    // Built once, on the first call, and shared by all instances. The numbers are unique within a
    // table, and a closing true in an argument marks it as optional.
    static const auto table =
        DispatchTable<NamespaceObject>()
            .Get(u"Class", 1, {}, VT_I4,
                 [](NamespaceObject&, DispatchCall& c) {
                     c.SetResult(Variant(ClassNamespace));
                     return S_OK;
                 })
            .Method(u"GetDefaultFolder", 2, {{u"FolderType", VT_I4}}, VT_DISPATCH, &N::GetDefaultFolder)
            .Method(u"GetFolderFromID", 3, {{u"EntryIDFolder", VT_BSTR}, {u"EntryIDStore", VT_VARIANT, true}},
                    VT_DISPATCH, &N::GetFolderFromID)
            .Method(u"PickFolder", 4, {}, VT_DISPATCH, &N::PickFolder)
            .Get(u"Folders", 5, {}, VT_DISPATCH, &N::Folders)
            .Method(u"AddStore", 6, {{u"Store", VT_BSTR}}, VT_EMPTY, &N::AddStore)
            .Method(u"RemoveStore", 7, {{u"Folder", VT_DISPATCH}}, VT_EMPTY, &N::RemoveStore)
            .Method(u"GetItemFromID", 8, {{u"EntryIDItem", VT_BSTR}, {u"EntryIDStore", VT_VARIANT, true}}, VT_DISPATCH,
                    &N::GetItemFromID);
    return table;
}

struct FolderMembers {
    static FolderRef Ref(FolderObject& self) { return {self.store_, &self.folder_}; }

    static HRESULT Parent(FolderObject& self, DispatchCall& call)
    {
        // A folder without a parent answers with the namespace, so walking up ends there. From a
        // folder two levels below a top folder, the third Parent call gives the namespace, which a
        // caller can tell by its Class of 1 instead of 2.
        if (MailFolder* parent = self.folder_.parent)
            return ReturnFolder(call, self.profile_, {self.store_, parent});
        return ReturnObject<NamespaceObject>(call, self.profile_);
    }
    static HRESULT Folders(FolderObject& self, DispatchCall& call)
    {
        std::vector<FolderRef> children;
        for (const auto& child : self.folder_.children)
            children.push_back({self.store_, child.get()});
        return ReturnObject<FoldersObject>(call, self.profile_, std::move(children));
    }
    // Without an index the collection, with one the item at that index.
    static HRESULT Items(FolderObject& self, DispatchCall& call)
    {
        // Asking for the collection loads no message, since ItemsObject only keeps the folder ref.
        if (!call.Has(0))
            return ReturnObject<ItemsObject>(call, self.profile_, Ref(self));
        return Guarded(call, [&] {
            // Index is declared as a variant so that it can be left out, hence it may arrive in
            // another type. The text "2" is converted to 2, while text that is no number fails.
            Variant index;
            if (Failed(VariantChangeType(&index, &call.Arg(0), 0, VT_I4)))
                throw MailError("the item index is no number");
            // The checked result serves directly as a vector position, so the range check must
            // come before the access.
            const size_t at = CheckedIndex(index.lVal, self.folder_.messages.size());
            return ReturnStoredItem(call, self.profile_, Ref(self), *self.folder_.messages[at]);
        });
    }
};

const DispatchTable<FolderObject>& FolderObject::Members()
{
    using F = FolderMembers;
    // StoreID is made from the store's path alone and is therefore equal for all folders of a
    // store, which RemoveStore relies on. DefaultItemType tells just two cases apart, 0 for
    // folders that hold mail and 6 for the rest.
    static const auto table =
        DispatchTable<FolderObject>()
            .Get(u"Name", 1, {}, VT_BSTR,
                 [](FolderObject& s, DispatchCall& c) {
                     c.SetResult(Variant(std::string_view(s.folder_.name)));
                     return S_OK;
                 })
            .Get(u"Parent", 2, {}, VT_DISPATCH, &F::Parent)
            .Get(u"Class", 3, {}, VT_I4,
                 [](FolderObject&, DispatchCall& c) {
                     c.SetResult(Variant(ClassFolder));
                     return S_OK;
                 })
            .Get(u"DefaultItemType", 4, {}, VT_I4,
                 [](FolderObject& s, DispatchCall& c) {
                     c.SetResult(Variant(s.folder_.holdsMail ? ItemTypeMail : ItemTypeOther));
                     return S_OK;
                 })
            .Get(u"EntryID", 5, {}, VT_BSTR,
                 [](FolderObject& s, DispatchCall& c) {
                     c.SetResult(Variant(std::string_view(MakeFolderId(s.store_->Path(), s.folder_.key))));
                     return S_OK;
                 })
            .Get(u"StoreID", 6, {}, VT_BSTR,
                 [](FolderObject& s, DispatchCall& c) {
                     c.SetResult(Variant(std::string_view(MakeStoreId(s.store_->Path()))));
                     return S_OK;
                 })
            .Get(u"Folders", 7, {}, VT_DISPATCH, &F::Folders)
            .GetOrCall(u"Items", 8, {{u"Index", VT_VARIANT, true}}, VT_DISPATCH, &F::Items);
    return table;
}

const DispatchTable<FoldersObject>& FoldersObject::Members()
{
    // Count and Item use the same stored list, so an index that was valid once stays valid for
    // this object.
    static const auto table =
        DispatchTable<FoldersObject>()
            .Get(u"Count", 1, {}, VT_I4,
                 [](FoldersObject& s, DispatchCall& c) {
                     c.SetResult(Variant(static_cast<int32_t>(s.folders_.size())));
                     return S_OK;
                 })
            .GetOrCall(u"Item", 2, {{u"Index", VT_I4}}, VT_DISPATCH, [](FoldersObject& s, DispatchCall& c) {
                return Guarded(c, [&] {
                    return ReturnFolder(c, s.profile_, s.folders_[CheckedIndex(c.I4(0), s.folders_.size())]);
                });
            });
    return table;
}

const DispatchTable<ItemsObject>& ItemsObject::Members()
{
    // Unlike FoldersObject, this reads the folder's current message list on every call. Item loads
    // the message anew each time, so asking twice for one index gives two separate item objects.
    static const auto table =
        DispatchTable<ItemsObject>()
            .Get(u"Count", 1, {}, VT_I4,
                 [](ItemsObject& s, DispatchCall& c) {
                     c.SetResult(Variant(static_cast<int32_t>(s.folder_.folder->messages.size())));
                     return S_OK;
                 })
            .GetOrCall(u"Item", 2, {{u"Index", VT_I4}}, VT_DISPATCH, [](ItemsObject& s, DispatchCall& c) {
                return Guarded(c, [&] {
                    const auto& messages = s.folder_.folder->messages;
                    return ReturnStoredItem(c, s.profile_, s.folder_,
                                            *messages[CheckedIndex(c.I4(0), messages.size())]);
                });
            });
    return table;
}

} // namespace platform::mail
