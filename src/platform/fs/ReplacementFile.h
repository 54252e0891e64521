// Replacing a user's file without ever leaving it half written: the new content goes into a
// temporary file in the same folder, which is renamed over the old one only once it is complete
// and has been checked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace platform::fs {

class ReplacementFile {
public:
    // Reads the written temporary file back before it replaces the target; throws to refuse it.
    using ReadBack = std::function<void(const std::string& temporary)>;

    // Creates the temporary file beside `target` (symbolic links are followed, so the link stays a
    // link and its target is replaced), after removing the temporaries an earlier run left in that
    // folder. Throws std::system_error when the folder is not writable, and (EMLINK) when the
    // target has more than one name: a new file would split the hard link.
    explicit ReplacementFile(std::string_view target);
    ~ReplacementFile(); // removes the temporary file unless it was committed

    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::string& TempPath() const { return temp_; }
    const std::string& TargetPath() const { return target_; }

    // Gives the temporary file the old file's owner, group, mode and extended attributes, flushes it
    // to disk, checks that it holds `writtenSize` bytes (when given) and that `readBack` accepts it,
    // removes the files of the old content named by the target's name and each of
    // `companionSuffixes` (a database's journal, which would be played into the new file), renames
    // it over the target and flushes the folder. Throws
    // std::system_error (a full disk is also told to the FullDiskWatch); the old file is then
    // untouched.
    void Commit(std::optional<std::uint64_t> writtenSize = std::nullopt, const ReadBack& readBack = {},
                const std::vector<std::string_view>& companionSuffixes = {});

private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

// Refuses (EMLINK) a file that has more than one name: replacing it would leave the other names
// with the old content. A missing file passes.
void RefuseHardLinked(std::string_view path);

} // namespace platform::fs
