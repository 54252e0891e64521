#include "platform/fs/ReplacementWriter.h"

#include "platform/fs/FullDisk.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
// A large file is handed to the disk as it is written, so the commit's flush waits only for the
// last of it rather than for all of it at once.
constexpr std::uint64_t WritebackStep = 8 * 1024 * 1024;

} // namespace

ReplacementWriter::ReplacementWriter(std::string_view target)
    : file_(target), fd_(::open(file_.TempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC))
{
    if (fd_.Get() < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + file_.TempPath());
    buffer_.reserve(BufferSize);
}

void ReplacementWriter::Write(std::string_view bytes)
{
    if (error_ != 0)
        return;
    if (buffer_.size() + bytes.size() < BufferSize) {
        buffer_.append(bytes);
        return;
    }
    Flush();
    if (bytes.size() < BufferSize)
        buffer_.append(bytes);
    else
        WriteOut(bytes); // a large piece is not copied first
}

void ReplacementWriter::Flush()
{
    WriteOut(buffer_);
    buffer_.clear();
}

void ReplacementWriter::WriteOut(std::string_view rest)
{
    while (!rest.empty() && error_ == 0) {
        const ssize_t done = ::write(fd_.Get(), rest.data(), rest.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            error_ = done < 0 ? errno : EIO;
            NoteWriteError(error_);
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(done));
        written_ += static_cast<std::uint64_t>(done);
    }
    if (written_ - handedOn_ >= WritebackStep) {
        // Only a start: the commit's flush reports what the disk refused.
        ::sync_file_range(fd_.Get(), static_cast<off_t>(handedOn_), static_cast<off_t>(written_ - handedOn_),
                          SYNC_FILE_RANGE_WRITE);
        handedOn_ = written_;
    }
}

void ReplacementWriter::Commit()
{
    Flush();
    const int fd = fd_.Release();
    if (::close(fd) != 0 && error_ == 0)
        error_ = errno;
    if (error_ != 0)
        throw std::system_error(error_, std::generic_category(), "cannot write " + file_.TargetPath());
    file_.Commit(written_);
}

} // namespace platform::fs
