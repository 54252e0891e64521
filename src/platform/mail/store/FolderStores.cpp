/*
 * Builds a store's folder tree from what lies on disk, without parsing any message.
 * ReadProfileFolder and ReadMboxFile make the root and start the scan; ScanPlainFolder,
 * ScanMaildir and ScanMbox then call one another as entries turn out to be plain folders, Maildirs
 * or mbox files. A folder's key grows from its parent's key, and each message entry keeps just
 * what Load needs later. Entries that are symbolic links are skipped.
 */
#include "platform/mail/store/FolderStores.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/MboxIndex.h"
#include "platform/mail/message/MessageParser.h"

namespace platform::mail {

namespace fs = std::filesystem;

namespace {

// Plain folders below a profile are followed this deep, no further.
constexpr int MaxFolderDepth = 32;

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw MailError("cannot open the message " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw MailError("cannot read the message " + path.string());
    return bytes;
}

class MaildirEntry final : public MessageEntry {
public:
    explicit MaildirEntry(fs::path path) : path_(std::move(path))
    {
        const std::string name = path_.filename().string();
        // "123.host:2,S" gives the key "123.host", which stays the same when a flag change renames
        // the file. Without a colon, find returns npos and the whole name is the key.
        key_ = name.substr(0, name.find(':')); // the unique part, without the flags
    }
    const std::string& Key() const override { return key_; }
    MailMessage Load() const override { return ParseMessage(ReadWholeFile(path_)); }

private:
    fs::path path_;
    std::string key_;
};

// The entries of one mbox share a single path string. The key is the message's position in the
// file counted from 0, so the third message has the key "2".
class MboxEntry final : public MessageEntry {
public:
    MboxEntry(std::shared_ptr<const std::string> path, MboxSpan span, size_t index)
        : path_(std::move(path)), span_(span), key_(std::to_string(index))
    {}
    const std::string& Key() const override { return key_; }
    MailMessage Load() const override { return ParseMessage(ReadMboxMessage(*path_, span_)); }

private:
    std::shared_ptr<const std::string> path_;
    MboxSpan span_;
    std::string key_;
};

bool IsHidden(const fs::path& path)
{
    return path.filename().string().starts_with('.');
}

// is_directory follows a link to its target, so the second test is what keeps links out. A link to
// a folder higher up would otherwise lead the scan back into itself.
bool IsRealDirectory(const fs::directory_entry& entry)
{
    std::error_code ec;
    return entry.is_directory(ec) && !entry.is_symlink(ec);
}

bool IsRealFile(const fs::directory_entry& entry)
{
    std::error_code ec;
    return entry.is_regular_file(ec) && !entry.is_symlink(ec);
}

// Entries sorted by name, so a folder always lists the same way.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // Both the constructor and increment report failure through ec and not by throwing. The test
    // after the loop turns that into a MailError, so a broken listing is not taken for a short
    // folder.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec)
        throw MailError("cannot read the folder " + folder.string() + ": " + ec.message());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

// An empty file without extension is how mail programs keep an empty mbox folder.
bool IsMboxFile(const fs::directory_entry& entry)
{
    if (!IsRealFile(entry) || IsHidden(entry.path()))
        return false;
    std::error_code ec;
    // An empty "Drafts" counts as a mailbox and an empty "notes.txt" does not. A file with content
    // is judged by its first bytes instead, whatever its name.
    if (entry.file_size(ec) == 0 && !ec)
        return !entry.path().filename().has_extension();
    return LooksLikeMbox(entry.path().string());
}

// Messages from "new" come before those from "cur", each group in name order. Either folder may be
// absent, as IsMaildir asks for just one of them. "tmp" is left out because a Maildir keeps
// unfinished deliveries there.
void AddMaildirMessages(MailFolder& folder, const fs::path& maildir)
{
    for (const char* sub : {"new", "cur"}) {
        if (!fs::is_directory(maildir / sub))
            continue;
        for (const auto& entry : SortedEntries(maildir / sub))
            if (IsRealFile(entry) && !IsHidden(entry.path()))
                folder.messages.push_back(std::make_unique<MaildirEntry>(entry.path()));
    }
}

void AddMboxMessages(MailFolder& folder, const fs::path& file)
{
    auto path = std::make_shared<const std::string>(file.string());
    const std::vector<MboxSpan> spans = IndexMbox(*path);
    for (size_t i = 0; i < spans.size(); ++i)
        folder.messages.push_back(std::make_unique<MboxEntry>(path, spans[i], i));
}

// Name "A" under the key "Inbox" gives "Inbox/A". The root's key is empty, so its children take
// their bare names and no key starts with a slash.
std::string ChildKey(const MailFolder& parent, std::string_view name)
{
    return parent.key.empty() ? std::string(name) : parent.key + "/" + std::string(name);
}

void ScanPlainFolder(MailFolder& folder, const fs::path& path, int depth);

// Maildir++ keeps every level of a folder's path in one name: ".A.B" is B below A.
void AddMaildirPlusPlusFolders(MailFolder& inbox, const fs::path& root)
{
    // Maps each dotted prefix to its folder, so ".A.B" and ".A.C" share one "A". The pointers stay
    // good while children are added, because each folder is held by its own unique_ptr.
    std::map<std::string, MailFolder*> byPath;
    for (const auto& entry : SortedEntries(root)) {
        const std::string name = entry.path().filename().string();
        if (!IsRealDirectory(entry) || name.size() < 2 || name[0] != '.' || !IsMaildir(entry.path()))
            continue;
        MailFolder* parent = &inbox;
        std::string soFar;
        size_t from = 1;
        // ".A.B" has size 4. The first round takes "A" from 1 to the dot at 2; the second starts
        // at 3, finds no dot, and min makes the end 4, which gives "B". Then from is 5 and the
        // loop ends.
        while (from <= name.size()) {
            const size_t dot = std::min(name.find('.', from), name.size());
            const std::string level = name.substr(from, dot - from);
            soFar += "." + level;
            // A level with no directory of its own is created here too, so ".A.B" alone still
            // gives an "A", without messages, above "B".
            auto [it, added] = byPath.try_emplace(soFar, nullptr);
            if (added)
                it->second = &parent->AddChild(level, ChildKey(*parent, level));
            parent = it->second;
            from = dot + 1;
        }
        AddMaildirMessages(*parent, entry.path());
    }
}

// The three steps do not overlap: the plain scan passes over "cur", "new", "tmp" and names with a
// leading dot, which the first two steps deal with.
void ScanMaildir(MailFolder& folder, const fs::path& path, int depth)
{
    AddMaildirMessages(folder, path);
    AddMaildirPlusPlusFolders(folder, path);
    ScanPlainFolder(folder, path, depth); // plain folders kept inside a Maildir
}

void ScanMbox(MailFolder& folder, const fs::path& file, int depth)
{
    AddMboxMessages(folder, file);
    fs::path sbd = file;
    // += extends the file name itself, so "Sent" becomes "Sent.sbd"; /= would look for an entry
    // inside "Sent".
    sbd += ".sbd";
    if (fs::is_directory(sbd) && !fs::is_symlink(sbd))
        ScanPlainFolder(folder, sbd, depth + 1);
}

// Looks at direct children only, so their own flags must be settled first. Maildir and mbox
// folders keep the default true even when they have no messages; no children gives false.
bool AnyMail(const MailFolder& folder)
{
    return std::any_of(folder.children.begin(), folder.children.end(),
                       [](const auto& child) { return child->holdsMail; });
}

void ScanPlainFolder(MailFolder& folder, const fs::path& path, int depth)
{
    // Too deep a folder is no error: it stays in the tree, but nothing below it is listed.
    if (depth > MaxFolderDepth)
        return;
    for (const auto& entry : SortedEntries(path)) {
        const fs::path& child = entry.path();
        const std::string name = child.filename().string();
        if (IsHidden(child) || name == "cur" || name == "new" || name == "tmp")
            continue;
        if (IsRealDirectory(entry)) {
            // Cutting four characters from "Sent.sbd" gives "Sent". Without such a file beside it,
            // the directory is scanned as an ordinary folder under its full name.
            if (name.ends_with(".sbd") && fs::is_regular_file(path / name.substr(0, name.size() - 4)))
                continue; // the subfolders of an mbox beside it
            MailFolder& sub = folder.AddChild(name, ChildKey(folder, name));
            if (IsMaildir(child)) {
                ScanMaildir(sub, child, depth + 1);
            } else {
                ScanPlainFolder(sub, child, depth + 1);
                // Must follow the scan of sub, which creates the children that AnyMail asks.
                sub.holdsMail = AnyMail(sub);
            }
        } else if (IsMboxFile(entry)) {
            ScanMbox(folder.AddChild(name, ChildKey(folder, name)), child, depth);
        }
    }
}

} // namespace

// Resolves links and relative parts, so different spellings of one place give the same text.
// Stores are compared by that text.
std::string CanonicalPath(const fs::path& path)
{
    std::error_code ec;
    const fs::path canonical = fs::canonical(path, ec);
    if (ec)
        throw MailError("cannot find " + path.string() + ": " + ec.message());
    return canonical.string();
}

bool IsMaildir(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_directory(folder / "cur", ec) || fs::is_directory(folder / "new", ec);
}

std::unique_ptr<MailStore> ReadProfileFolder(const fs::path& folder)
{
    const std::string path = CanonicalPath(folder);
    if (!fs::is_directory(path))
        throw MailError("the mail profile " + path + " is no folder");
    auto root = std::make_unique<MailFolder>();
    root->name = fs::path(path).filename().string();
    if (IsMaildir(path)) {
        // When the profile folder is itself a Maildir, its messages go into a child named "Inbox"
        // and the root holds none.
        MailFolder& inbox = root->AddChild("Inbox", "Inbox");
        ScanMaildir(inbox, path, 0);
    } else {
        ScanPlainFolder(*root, path, 0);
    }
    // The scan sets the flag of subfolders but not of the folder it was given, so the root's is
    // set here. An empty Maildir is enough to pass; an empty directory is not.
    root->holdsMail = AnyMail(*root);
    if (!root->holdsMail)
        throw MailError("the folder " + path + " holds no mail");
    return std::make_unique<MailStore>(path, std::move(root));
}

std::unique_ptr<MailStore> ReadMboxFile(const fs::path& file)
{
    const std::string path = CanonicalPath(file);
    const fs::directory_entry entry(path);
    // The path is already canonical, so a link given by the caller has been resolved before
    // IsRealFile sees it. An empty file is accepted with any extension here, unlike in a folder
    // scan.
    if (!IsRealFile(entry) || !(LooksLikeMbox(path) || entry.file_size() == 0))
        throw MailError("the file " + path + " is no mailbox");
    auto root = std::make_unique<MailFolder>();
    root->name = fs::path(path).filename().string();
    // The messages go into the root itself, whose key is empty; folders from the ".sbd" directory
    // become its children.
    ScanMbox(*root, path, 0);
    return std::make_unique<MailStore>(path, std::move(root));
}

} // namespace platform::mail
