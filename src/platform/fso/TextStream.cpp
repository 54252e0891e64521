/*
 * Reads and writes files through C stdio streams whose owning pointers close them. The
 * constructors test for the file or folder first, so that a missing one (53, 76) is told apart
 * from a failed open (75). Writes are buffered, so a failure may show only at Close; a writer
 * destroyed without Close still closes its file but reports nothing.
 */
#include "platform/fso/TextStream.h"

#include "platform/fso/FileTests.h"
#include "platform/fso/FsoError.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform::fso {

namespace {

std::string ParentOf(std::string_view path)
{
    // "notes.txt" gives ".", "/notes.txt" gives "/" and "/a/notes.txt" gives "/a".
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

} // namespace

TextReader::TextReader(std::string_view path) : file_(nullptr, ::fclose), buffer_(nullptr, &std::free)
{
    const std::string name(path);
    if (!FileExists(name))
        throw FsoError(FileNotFound, "File not found");
    file_.reset(std::fopen(name.c_str(), "rb"));
    if (!file_)
        throw FsoError(PathFileAccessError, "Path/File access error");
}

bool TextReader::ReadLine(std::string& line)
{
    line.clear();
    // getline may move the buffer to grow it, so ownership is let go for the call and taken back
    // right after, also when it returned -1.
    char* buffer = buffer_.release();
    const ssize_t length = ::getline(&buffer, &capacity_, file_.get());
    buffer_.reset(buffer);
    if (length < 0)
        return false;
    line.assign(buffer, static_cast<size_t>(length));
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    // Tested after the LF is gone: "a\r\n" becomes "a\r", then "a". At most one CR is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string TextReader::ReadAll()
{
    std::string text;
    std::array<char, 1 << 16> chunk{};
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), file_.get())) > 0;)
        text.append(chunk.data(), got);
    if (std::ferror(file_.get()))
        throw FsoError(PathFileAccessError, "Path/File access error");
    return text;
}

bool TextReader::AtEndOfStream()
{
    // The end is known only by trying to read, so one character is taken and pushed back for the
    // next read.
    const int c = std::fgetc(file_.get());
    if (c == EOF)
        return true;
    std::ungetc(c, file_.get());
    return false;
}

TextWriter::TextWriter(std::string_view path) : file_(nullptr, ::fclose), path_(path)
{
    if (!FolderExists(ParentOf(path)))
        throw FsoError(PathNotFound, "Path not found");
    file_.reset(std::fopen(path_.c_str(), "wb"));
    if (!file_)
        throw FsoError(PathFileAccessError, "Path/File access error");
}

void TextWriter::Write(std::string_view text)
{
    if (file_ && !text.empty())
        std::fwrite(text.data(), 1, text.size(), file_.get());
}

void TextWriter::WriteLine(std::string_view text)
{
    Write(text);
    Write("\n");
}

void TextWriter::Close()
{
    if (!file_)
        return;
    // The error flag covers earlier writes and is lost with the stream, so it is read before
    // fclose.
    const bool failed = std::ferror(file_.get()) != 0;
    // Released because fclose ends the stream even when it fails; the deleter must not close it
    // again. From here on Write does nothing.
    const int closed = ::fclose(file_.release());
    if (failed || closed != 0)
        throw FsoError(PathFileAccessError, "Path/File access error");
}

} // namespace platform::fso
