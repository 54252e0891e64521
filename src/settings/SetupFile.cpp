/*
 * Stores the setup text in its scrambled form and reads it back. Writing scrambles the text, fills
 * a temporary file in the target's folder, closes it and renames it over the target, in that
 * order. Reading checks the name, opens it, checks what was opened, reads a bounded number of
 * bytes and unscrambles them. Reading reports a missing or refused file as a result, which the
 * throwing wrapper turns into nothing or an exception. The opener is shared by the whole process.
 */
#include "settings/SetupFile.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/Entries.h"
#include "platform/fs/OwnTemporary.h"
#include "shared/log/Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Gives open, which takes variable arguments, the fixed signature that the opener pointer needs.
int OpenForReading(const char* path, int flags)
{
    return ::open(path, flags);
}

SetupFileOpener& CurrentOpener()
{
    static SetupFileOpener opener = &OpenForReading;
    return opener;
}

[[noreturn]] void Fail(std::string_view text, int line)
{
    throw Exception(text, ExceptionSeverity::Fatal, "SetupFile", line);
}

// A dump that could not be opened counts as zero bytes written, so for a non-empty text one test
// covers both a failed open and a short write.
void WriteDump(const char* name, std::string_view text, std::string_view failure, int line)
{
    std::FILE* dump = std::fopen(name, "w+b");
    const std::size_t written = dump ? std::fwrite(text.data(), 1, text.size(), dump) : 0;
    if (dump)
        std::fclose(dump);
    if (written < text.size())
        Fail(failure, line);
}

// Owns a temporary file until it is renamed into place.
class TemporaryFile {
public:
    // Named as the program's own temporaries, so that one a crash leaves is cleaned up later.
    explicit TemporaryFile(std::string_view target)
    {
        // The same folder keeps the rename within one file system, where it replaces the target in
        // a single step.
        const std::string folder = platform::fs::FolderOfPath(target);
        platform::fs::RemoveStaleOwnTemporaries(folder);
        int fd = -1;
        try {
            fd = platform::fs::CreateOwnTemporary(folder, path_);
        } catch (const std::system_error&) {
            // Every failure here ends in the same state, a null stream and an empty path, which
            // the caller tests through Stream().
            fd = -1;
        }
        stream_ = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
        // When fdopen fails the descriptor is still ours, so it is closed and the file removed by
        // hand.
        if (fd >= 0 && !stream_) {
            ::close(fd);
            ::unlink(path_.c_str());
        }
        if (!stream_)
            path_.clear();
    }
    ~TemporaryFile()
    {
        if (stream_)
            std::fclose(stream_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* Stream() const { return stream_; }
    // Closes the file; true when every byte reached it.
    bool Close()
    {
        // fflush hands the buffered bytes to the system and fsync then asks for them to reach the
        // disk; the other way round, fsync would miss what is still buffered.
        const bool flushed = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
        // Closed even after a failed flush. The stream is gone whatever fclose returns, so the
        // pointer is cleared to keep the destructor from closing it twice.
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        return flushed && closed;
    }
    bool RenameTo(const std::string& target)
    {
        if (std::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        // An empty path tells the destructor that there is nothing left to remove.
        path_.clear();
        return true;
    }

private:
    std::string path_;
    std::FILE* stream_ = nullptr;
};

} // namespace

std::string ScrambleBytes(std::string_view text)
{
    // "AB" is 0x41 0x42. The last byte comes first, so the stored bytes are 02 40 01 40.
    const std::size_t n = text.size();
    std::string stored(2 * n, '\0');
    for (std::size_t k = 0; k < n; ++k) {
        const auto t = static_cast<unsigned char>(text[n - 1 - k]);
        stored[2 * k] = static_cast<char>(t & 0x0F);
        stored[2 * k + 1] = static_cast<char>(t & 0xF0);
    }
    return stored;
}

std::string UnscrambleBytes(std::string_view stored)
{
    const std::size_t n = stored.size() / 2;
    std::string text(n, '\0');
    for (std::size_t k = 0; k < n; ++k) {
        // The masks drop bits that the scrambled form does not use. From 02 40 the byte 0x40 |
        // 0x02 = 0x42 is put back at the end of the text.
        const auto high = static_cast<unsigned char>(stored[2 * k + 1]) & 0xF0;
        const auto low = static_cast<unsigned char>(stored[2 * k]) & 0x0F;
        text[n - 1 - k] = static_cast<char>(high | low);
    }
    return text;
}

int ScrambleSetupText(std::string_view text, std::string_view path, bool dump)
{
    const std::string stored = ScrambleBytes(text);
    const std::string target(path);
    TemporaryFile file(target);
    if (!file.Stream())
        Fail("Setup File Open Failed", 150);
    // Close must succeed before the rename, or an incomplete file could replace the old one. When
    // Fail throws, the destructor removes the temporary file.
    if (std::fwrite(stored.data(), 1, stored.size(), file.Stream()) < stored.size() || !file.Close())
        Fail("Encryption Failed", 152);
    if (!file.RenameTo(target))
        Fail("Setup File Open Failed", 154);
    // The new setup file is already in place here, so a failed dump throws but does not undo the
    // write.
    if (dump)
        WriteDump("EncryptDump.txt", text, "EncryptDump File Open Failed", 157);
    return 0;
}

namespace {

StoredSetupText Refused(std::string reason)
{
    return {StoredSetupText::Outcome::Refused, {}, std::move(reason)};
}

StoredSetupText RefusedBy(int error)
{
    return Refused(std::generic_category().message(error));
}

StoredSetupText TooLarge(unsigned long long size)
{
    return Refused("it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(MaxStoredSetupBytes)
                   + " bytes a setup file may hold");
}

const char* const NotRegular = "it is not a regular file";

// The stored bytes, at most one more than the bound, so that a file grown since its size was
// taken is still found too large.
StoredSetupText ReadBounded(int fd)
{
    // The buffer is 1048577 bytes, one over the bound; filling it proves the file too large
    // without reading the rest.
    std::string stored(MaxStoredSetupBytes + 1, '\0');
    std::size_t got = 0;
    while (got < stored.size()) {
        const ssize_t n = ::read(fd, stored.data() + got, stored.size() - got);
        // A read interrupted by a signal has taken nothing and is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return RefusedBy(errno);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > MaxStoredSetupBytes)
        return TooLarge(got);
    stored.resize(got);
    return {StoredSetupText::Outcome::Read, std::move(stored), {}};
}

StoredSetupText ReadStored(const std::string& name)
{
    // The name is looked at before it is opened: opening a pipe or a device may wait or act.
    struct stat seen {};
    // A name that leads to nothing gives the default record, whose outcome is Missing; other
    // errors are refusals.
    if (::stat(name.c_str(), &seen) != 0)
        return errno == ENOENT ? StoredSetupText{} : RefusedBy(errno);
    if (!S_ISREG(seen.st_mode))
        return Refused(NotRegular);
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the name since the check, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    platform::fs::Descriptor file(CurrentOpener()(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return RefusedBy(errno);
    // What was opened is tested again: the name may have been replaced in between.
    struct stat opened {};
    if (::fstat(file.Get(), &opened) != 0)
        return RefusedBy(errno);
    if (!S_ISREG(opened.st_mode))
        return Refused(NotRegular);
    if (static_cast<unsigned long long>(opened.st_size) > MaxStoredSetupBytes)
        return TooLarge(static_cast<unsigned long long>(opened.st_size));
    return ReadBounded(file.Get());
}

} // namespace

StoredSetupText ReadStoredSetupFile(std::string_view path, bool dump)
{
    const std::string name(path);
    // A dangling link holds no settings either.
    if (!platform::fs::EntryExists(name))
        return {};
    StoredSetupText stored = ReadStored(name);
    // Missing and refused files leave here, before any dump is written.
    if (stored.Result != StoredSetupText::Outcome::Read)
        return stored;
    stored.Text = UnscrambleBytes(stored.Text);
    if (dump)
        WriteDump("DecryptDump.txt", stored.Text, "File Write Error on: DecryptDump.txt\n", 202);
    return stored;
}

std::optional<std::string> ReadScrambledSetupFile(std::string_view path, bool dump)
{
    StoredSetupText stored = ReadStoredSetupFile(path, dump);
    if (stored.Result == StoredSetupText::Outcome::Missing)
        return std::nullopt;
    if (stored.Result == StoredSetupText::Outcome::Refused)
        Fail("Could not open Setup.isf: " + stored.Reason, 190);
    return std::move(stored.Text);
}

SetupFileOpener SetSetupFileOpener(SetupFileOpener opener)
{
    SetupFileOpener previous = CurrentOpener();
    // A null opener brings back the plain open; passing the returned one restores the earlier
    // state.
    CurrentOpener() = opener ? opener : &OpenForReading;
    return previous;
}
