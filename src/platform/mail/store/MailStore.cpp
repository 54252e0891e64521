/*
 * Links folders into a tree and finds folders and messages in it by key. Lookups search one by one
 * and return pointers into the tree, valid while their owner lives, or null when nothing matches.
 */
#include "platform/mail/store/MailStore.h"

namespace platform::mail {

namespace {

// Tests a folder before its children, so an empty key finds a root whose key is empty.
MailFolder* Find(MailFolder& folder, std::string_view key)
{
    if (folder.key == key)
        return &folder;
    for (const auto& child : folder.children)
        if (MailFolder* found = Find(*child, key))
            return found;
    return nullptr;
}

} // namespace

MailFolder& MailFolder::AddChild(std::string childName, std::string childKey)
{
    auto child = std::make_unique<MailFolder>();
    child->name = std::move(childName);
    child->key = std::move(childKey);
    child->parent = this;
    children.push_back(std::move(child));
    return *children.back();
}

const MessageEntry* MailFolder::FindMessage(std::string_view messageKey) const
{
    for (const auto& entry : messages)
        if (entry->Key() == messageKey)
            return entry.get();
    return nullptr;
}

MailFolder* MailStore::FindFolder(std::string_view key) const
{
    return Find(*root_, key);
}

} // namespace platform::mail
