// The namespace, folder and collection objects of the mail object model.
#pragma once

#include <memory>
#include <vector>

#include "platform/com/DispatchObject.h"
#include "platform/mail/store/MailProfile.h"

namespace platform::mail {

// The "MAPI" namespace: the profile's stores, the default folder, the picker, attaching files.
class NamespaceObject final : public platform::com::DispatchObject<NamespaceObject> {
public:
    explicit NamespaceObject(std::shared_ptr<MailProfile> profile) : profile_(std::move(profile)) {}
    static const platform::com::DispatchTable<NamespaceObject>& Members();

private:
    friend struct NamespaceMembers;
    std::shared_ptr<MailProfile> profile_;
};

// One folder of one store; the store lives as long as any of its objects.
class FolderObject final : public platform::com::DispatchObject<FolderObject> {
public:
    FolderObject(std::shared_ptr<MailProfile> profile, std::shared_ptr<MailStore> store, MailFolder& folder)
        : profile_(std::move(profile)), store_(std::move(store)), folder_(folder)
    {}
    static const platform::com::DispatchTable<FolderObject>& Members();

private:
    friend struct FolderMembers;
    std::shared_ptr<MailProfile> profile_;
    std::shared_ptr<MailStore> store_;
    MailFolder& folder_;
};

struct FolderRef {
    std::shared_ptr<MailStore> store;
    MailFolder* folder;
};

// `Folders`: the stores' top folders, or a folder's subfolders, as they were when asked for.
class FoldersObject final : public platform::com::DispatchObject<FoldersObject> {
public:
    FoldersObject(std::shared_ptr<MailProfile> profile, std::vector<FolderRef> folders)
        : profile_(std::move(profile)), folders_(std::move(folders))
    {}
    static const platform::com::DispatchTable<FoldersObject>& Members();

private:
    friend struct FoldersMembers;
    std::shared_ptr<MailProfile> profile_;
    std::vector<FolderRef> folders_;
};

// `Items`: the messages of a folder, each read when it is asked for.
class ItemsObject final : public platform::com::DispatchObject<ItemsObject> {
public:
    ItemsObject(std::shared_ptr<MailProfile> profile, FolderRef folder)
        : profile_(std::move(profile)), folder_(std::move(folder))
    {}
    static const platform::com::DispatchTable<ItemsObject>& Members();

private:
    friend struct ItemsMembers;
    std::shared_ptr<MailProfile> profile_;
    FolderRef folder_;
};

// The mail item of a folder's message, read now; an error when it cannot be read.
platform::com::HRESULT ReturnStoredItem(platform::com::DispatchCall& call, const std::shared_ptr<MailProfile>& profile,
                                        const FolderRef& folder, const MessageEntry& entry);

} // namespace platform::mail
