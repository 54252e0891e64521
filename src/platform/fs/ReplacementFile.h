// Replacing a user's file without ever leaving it half written: the new content goes into a
// temporary file in the same folder, which is renamed over the old one only once it is complete.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

class ReplacementFile {
public:
    // Creates the temporary file beside `target` (symbolic links are followed, so the link stays a
    // link and its target is replaced). Throws std::system_error when the folder is not writable.
    explicit ReplacementFile(std::string_view target);
    ~ReplacementFile(); // removes the temporary file unless it was committed

    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::string& TempPath() const { return temp_; }
    const std::string& TargetPath() const { return target_; }

    // Gives the temporary file the old file's owner, group, mode and extended attributes, flushes it
    // to disk, renames it over the target and flushes the folder. Throws std::system_error; the old
    // file is then untouched.
    void Commit();

private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

} // namespace platform::fs
