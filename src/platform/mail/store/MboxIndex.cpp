/*
 * Finds the messages of an mbox file by byte offset and reads one back by its span. IndexMbox
 * streams the file once and notes where each "From " line starts and its message stops;
 * ReadMboxMessage later reopens the file and reads that stretch. The spans fit only the file as it
 * was when indexed. LooksLikeMbox decides from the first bytes alone.
 */
#include "platform/mail/store/MboxIndex.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Descriptor.h"
#include "platform/mail/objects/MailError.h"

namespace platform::mail {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File OpenForReading(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file)
        throw MailError("cannot open the mailbox " + path + ": " + std::strerror(errno));
    return file;
}

// Reads one line (with its line end) into `line`; false at the end of the file.
bool ReadLine(FILE* file, std::string& line)
{
    // Zero bytes and long lines are kept whole, so line.size() is the exact number of bytes read,
    // which the offsets in IndexMbox rely on. A last line without a line end still returns true.
    line.clear();
    int c = 0;
    while ((c = getc_unlocked(file)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

// A UTF-8 byte order mark that some editors write before the first "From " line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Leaves the file after a byte order mark at its start, or at its start; the bytes skipped.
uint64_t SkipByteOrderMark(FILE* file)
{
    char head[3] = {};
    if (std::fread(head, 1, sizeof head, file) == sizeof head && std::string_view(head, sizeof head) == ByteOrderMark)
        return sizeof head;
    // A file shorter than the mark also comes here; rewind clears the end-of-file state as well as
    // the position.
    std::rewind(file);
    return 0;
}

} // namespace

std::vector<MboxSpan> IndexMbox(const std::string& path)
{
    const File file = OpenForReading(path);
    std::vector<MboxSpan> spans;
    std::string line;
    uint64_t position = SkipByteOrderMark(file.get());
    bool open = false;
    bool lastWasEmpty = false;
    while (true) {
        const uint64_t linePosition = position;
        if (!ReadLine(file.get(), line)) {
            if (std::ferror(file.get()))
                throw MailError("cannot read the mailbox " + path);
            if (open)
                spans.back().stop = lastWasEmpty ? linePosition - 1 : linePosition;
            break;
        }
        position += line.size();
        if (line.starts_with("From ")) {
            // In "From a\nHi\n\nFrom b\n" the blank line is byte 10 and the second "From " starts
            // at 11, so the first message stops at 10 and keeps "Hi\n".
            if (open)
                spans.back().stop = lastWasEmpty ? linePosition - 1 : linePosition;
            // The stop is provisional until the next "From " line or the end of the file sets it.
            // Lines before the first "From " belong to no message.
            spans.push_back({linePosition, linePosition});
            open = true;
            lastWasEmpty = false;
        } else {
            lastWasEmpty = line == "\n";
        }
    }
    return spans;
}

std::string ReadMboxMessage(const std::string& path, const MboxSpan& span)
{
    const File file = OpenForReading(path);
    if (::fseeko(file.get(), static_cast<off_t>(span.start), SEEK_SET) != 0)
        throw MailError("cannot read the mailbox " + path);
    std::string line;
    ReadLine(file.get(), line); // the "From " line belongs to the mailbox, not the message
    const uint64_t from = span.start + line.size();
    // Covers a message with nothing after its "From " line, and keeps the unsigned subtraction
    // below from wrapping around.
    if (from >= span.stop)
        return {};
    std::string bytes(span.stop - from, '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw MailError("the mailbox " + path + " changed while it was read");
    return bytes;
}

bool LooksLikeMbox(const std::string& path)
{
    const platform::fs::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return false;
    // Eight bytes are just enough for the three-byte mark and the five characters of "From ".
    char head[8] = {};
    const ssize_t got = ::read(fd.Get(), head, sizeof head);
    // A failed read gives an empty view, and so the answer false.
    std::string_view start(head, got > 0 ? static_cast<size_t>(got) : 0);
    if (start.starts_with(ByteOrderMark))
        start.remove_prefix(ByteOrderMark.size());
    return start.starts_with("From ");
}

} // namespace platform::mail
