/*
 * Holds one media file's attributes in memory between an open and a flush. ReadState picks a
 * container for the file and lets it parse the entries; Open and OpenIfMedia differ in what they
 * do when no container is found. Edits go to the entries alone and are marked as changed. Flush
 * has the container write them to a temporary copy, compares that copy with the original and then
 * lets it replace the file. Calls that need the entries go through Entries, which throws while no
 * file is open.
 */
#include "platform/media/MetadataEditor.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/fs/FullDisk.h"
#include "platform/fs/ReplacementFile.h"
#include "platform/media/Container.h"
#include "platform/media/MediaError.h"

namespace platform::media {

// What one open file needs; an editor without it is closed. The container that read the entries
// also judges new values and writes them back.
struct MetadataEditor::State {
    std::string path;
    std::unique_ptr<detail::Container> container;
    std::vector<detail::Entry> entries;
};

namespace {

// Indices and the count are uint16_t. With 65535 entries the count still fits and the last index
// is 65534; one more would make the count wrap to 0.
constexpr size_t MaxAttributes = std::numeric_limits<uint16_t>::max();

} // namespace

MetadataEditor::MetadataEditor() = default;
MetadataEditor::~MetadataEditor() = default;

std::unique_ptr<MetadataEditor::State> MetadataEditor::ReadState(std::string_view path, KnownStart start,
                                                                 detail::Refusal& refusal)
{
    auto state = std::make_unique<State>();
    state->path = std::string(path);
    try {
        state->container = detail::ContainerFor(state->path, start, refusal);
        // No exception here: the caller finds the reason in refusal and chooses between throwing
        // and returning false.
        if (!state->container)
            return nullptr;
        state->entries = state->container->Read(state->path);
    } catch (const MediaError&) {
        throw;
    } catch (const std::exception& e) {
        throw MediaError("Cannot read " + state->path + ": " + e.what());
    }
    if (state->entries.size() > MaxAttributes)
        throw MediaError("The file " + state->path + " holds too many attributes");
    return state;
}

void MetadataEditor::Open(std::string_view path)
{
    // Closed first, so a throw from ReadState leaves no earlier file's entries behind.
    Close();
    detail::Refusal refusal{};
    std::unique_ptr<State> state = ReadState(path, {}, refusal);
    if (!state)
        throw MediaError(
            (refusal == detail::Refusal::Unreadable ? "Cannot open " : "Not a media file the editor reads: ")
            + std::string(path));
    state_ = std::move(state);
}

bool MetadataEditor::OpenIfMedia(std::string_view path, KnownStart start)
{
    Close();
    detail::Refusal refusal{};
    state_ = ReadState(path, start, refusal);
    return state_ != nullptr;
}

bool MetadataEditor::IsOpen() const
{
    return state_ != nullptr;
}

void MetadataEditor::Close()
{
    state_.reset();
}

void MetadataEditor::Flush(const platform::fs::ReplacementFile::ReadBack& check)
{
    const std::vector<detail::Entry>& entries = Entries();
    const bool changed = std::any_of(entries.begin(), entries.end(), [](const detail::Entry& e) { return e.changed; });
    if (changed) {
        try {
            platform::fs::ReplacementFile out(state_->path);
            try {
                std::filesystem::copy_file(out.TargetPath(), out.TempPath(),
                                           std::filesystem::copy_options::overwrite_existing);
            } catch (const std::system_error&) {
                // A copy that a full disk ended may say EIO (the kernel's copy does): the room tells.
                platform::fs::NoteFailedWriteIn(out.TempPath());
                // The rethrown error reaches the system_error handler below, which words it for
                // the user.
                throw;
            }
            // The copy's own name means nothing to the user: a refusal names the file.
            try {
                state_->container->Write(out.TempPath(), entries);
            } catch (const MediaError& refused) {
                throw MediaError("The file " + state_->path + " was left as it was: " + refused.what());
            }
            // What reached the disk must read back with nothing changed but the edits, and pass
            // the caller's check, before it replaces the file.
            out.Commit(std::nullopt, [&](const std::string& temporary) {
                // A throw in here keeps the copy from replacing the file and passes over the Close
                // below, so the edits stay in memory for another try.
                if (const auto change = state_->container->UnintendedChange(state_->path, temporary, entries))
                    throw MediaError("The file " + state_->path + " was left as it was: " + *change);
                if (check)
                    check(temporary);
            });
        } catch (const MediaError&) {
            throw;
        } catch (const std::system_error& e) {
            platform::fs::NoteWriteError(e.code().value());
            throw MediaError("Cannot write " + state_->path + ": " + e.what());
        } catch (const std::exception& e) {
            throw MediaError("Cannot write " + state_->path + ": " + e.what());
        }
    }
    // Reached with nothing changed as well: a successful Flush ends the editing either way.
    Close();
}

const std::vector<detail::Entry>& MetadataEditor::Entries() const
{
    if (!state_)
        throw MediaError("No media file is open");
    return state_->entries;
}

uint16_t MetadataEditor::GetAttributeCount() const
{
    return static_cast<uint16_t>(Entries().size());
}

const Attribute& MetadataEditor::GetAttributeByIndex(uint16_t index) const
{
    const auto& entries = Entries();
    if (index >= entries.size())
        throw MediaError("No attribute at index " + std::to_string(index));
    return entries[index].attribute;
}

std::vector<uint16_t> MetadataEditor::GetAttributeIndices(std::string_view name) const
{
    const auto& entries = Entries();
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].attribute.name == name)
            indices.push_back(static_cast<uint16_t>(i));
    return indices;
}

void MetadataEditor::ModifyAttribute(uint16_t index, AttributeValue value)
{
    // Called for its checks alone: it throws for a closed editor or a bad index, so the lines
    // below may use state_ and the entry unguarded.
    GetAttributeByIndex(index);
    detail::Entry& entry = state_->entries[index];
    // A refused value throws before the assignment, so the entry keeps its old value and mark.
    entry.attribute.value = state_->container->Accept(entry, std::move(value));
    entry.changed = true;
}

uint16_t MetadataEditor::AddAttribute(std::string_view name, AttributeValue value, uint16_t language)
{
    Entries(); // an editor must be open
    std::vector<detail::Entry>& entries = state_->entries;
    if (name.empty())
        throw MediaError("An attribute needs a name");
    if (entries.size() >= MaxAttributes)
        throw MediaError("The file " + state_->path + " cannot hold more attributes");
    detail::Entry entry{Attribute{std::string(name), language, {}, false}, -1, false, true};
    // Accept sees the entry before it joins the list, so a refused value leaves the list as it
    // was.
    entry.attribute.value = state_->container->Accept(entry, std::move(value));
    entries.push_back(std::move(entry));
    return static_cast<uint16_t>(entries.size() - 1);
}

} // namespace platform::media
