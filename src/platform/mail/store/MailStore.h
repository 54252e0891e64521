// A mail store opened read-only: a tree of folders, each with the messages it holds. Messages
// are read when asked for, so opening a large store reads no message.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mail/message/MailMessage.h"

namespace platform::mail {

class MessageEntry {
public:
    virtual ~MessageEntry() = default;
    // Unique within its folder and stable while the store is unchanged.
    virtual const std::string& Key() const = 0;
    // Throws MailError for a message that cannot be read.
    virtual MailMessage Load() const = 0;
};

struct MailFolder {
    std::string name;
    std::string key; // unique within the store
    MailFolder* parent = nullptr;
    bool holdsMail = true; // false for a plain folder without mail at any depth
    std::vector<std::unique_ptr<MailFolder>> children;
    std::vector<std::unique_ptr<MessageEntry>> messages;

    MailFolder& AddChild(std::string childName, std::string childKey);
    const MessageEntry* FindMessage(std::string_view messageKey) const;
};

class MailStore {
public:
    // path: the canonical path of the store's file or folder; it names the store.
    MailStore(std::string path, std::unique_ptr<MailFolder> root) : path_(std::move(path)), root_(std::move(root)) {}

    const std::string& Path() const { return path_; }
    MailFolder& Root() const { return *root_; }
    MailFolder* FindFolder(std::string_view key) const;

private:
    std::string path_;
    std::unique_ptr<MailFolder> root_;
};

} // namespace platform::mail
