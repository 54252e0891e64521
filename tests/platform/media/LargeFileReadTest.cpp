// Files of gigabytes named .mp3, sparse so that no disk is used: the tags are read where the
// formats put them, at the start and at the end, and nothing between them is gone through.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "MediaTestSupport.h"
#include "platform/media/MediaError.h"
#include "support/BytesRead.h"

using mediatest::Fixtures;
using mediatest::ValueText;
using platform::media::MetadataEditor;
using testsupport::TempFolder;

namespace {

constexpr off_t TwoGiB = off_t{2} << 30;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes at the start, a hole up to `size` less the end's bytes, then the end's bytes.
void WriteSparse(const std::string& path, const std::string& start, off_t size, const std::string& end)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
    ASSERT_EQ(::ftruncate(fd, size), 0);
    const off_t at = size - static_cast<off_t>(end.size());
    ASSERT_EQ(::pwrite(fd, end.data(), end.size(), at), static_cast<ssize_t>(end.size()));
    ::close(fd);
}

// An ID3v1 tag whose comment is the text.
std::string Id3v1WithComment(const std::string& comment)
{
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(97, comment.size(), comment);
    tag[127] = '\xff';
    return tag;
}

} // namespace

TEST(MetadataEditorLargeFile, TagsOfASparseFileOfTwoGigabytesAreReadFromItsStartAndEnd)
{
    TempFolder temp;
    const std::string mp3 = ReadBytes(Fixtures + "tone.mp3");
    WriteSparse(temp.File("huge.mp3"), mp3, TwoGiB, Id3v1WithComment("At the very end"));
    WriteSparse(temp.File("empty.mp3"), std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10), TwoGiB, "");
    WriteSparse(temp.File("holes.mp3"), "", TwoGiB, "");

    const std::uint64_t before = testsupport::BytesReadByProcess();
    MetadataEditor editor;
    ASSERT_TRUE(editor.OpenIfMedia(temp.File("huge.mp3"), {}));
    EXPECT_EQ(ValueText(editor, "Title"), "Silence");
    EXPECT_EQ(ValueText(editor, "Description"), "At the very end");
    EXPECT_EQ(ValueText(editor, "HasAudio"), "1");
    EXPECT_EQ(ValueText(editor, "FileSize"), std::to_string(TwoGiB));
    editor.Close();
    // A tag without frames and no audio anywhere, and a file of nothing: no media file.
    for (const char* name : {"empty.mp3", "holes.mp3"}) {
        MetadataEditor refused;
        EXPECT_THROW(refused.Open(temp.File(name)), platform::media::MediaError) << name;
    }
    // Each is read at its start and end only: a few mebibytes of the six gibibytes.
    EXPECT_LT(testsupport::BytesReadByProcess() - before, std::uint64_t{32} << 20);
}
