// qpdf reads through the in-memory blocks exactly what it reads through its own file source: the
// same objects, the same repairs and the same refusals, on documents of several makers, damaged
// and cut ones among them.
#include "platform/pdf/BlockInputSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

namespace stdfs = std::filesystem;

namespace {

// Documents of other makers this machine may hold: they are read where they are there.
constexpr const char* SharedPdfs[] = {
    "/usr/share/doc/libtasn1-doc/libtasn1.pdf",
    "/usr/share/doc/libimage-exiftool-perl/html/MIE1.1-20070121.pdf",
    "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
    "/usr/lib/libreoffice/share/xpdfimport/xpdfimport_err.pdf",
};

// All that qpdf made of the file: its repairs, the trailer, every object and the pages; or the
// refusal, whose message names the offset where the reading failed.
std::string Everything(QPDF& pdf, const std::function<void()>& open)
{
    pdf.setSuppressWarnings(true);
    std::string out;
    try {
        open();
        out += "warnings=" + std::to_string(pdf.getWarnings().size()) + "\n";
        out += "trailer=" + pdf.getTrailer().unparseResolved() + "\n";
        for (QPDFObjectHandle object : pdf.getAllObjects())
            out += object.unparse() + " = " + object.unparseResolved() + "\n";
        out += "pages=" + std::to_string(QPDFPageDocumentHelper(pdf).getAllPages().size()) + "\n";
        out += "linearized=" + std::to_string(pdf.isLinearized()) + "\n";
        out += "after=" + std::to_string(pdf.getWarnings().size()) + "\n";
    } catch (const std::exception& e) {
        out += std::string("refused: ") + e.what() + "\n";
    }
    return out;
}

std::vector<std::string> Documents(const testsupport::TempFolder& temp)
{
    const stdfs::path fixtures = stdfs::path(QDX_FIXTURES_DIR) / "pdf";
    std::vector<std::string> files;
    for (const auto& entry : stdfs::directory_iterator(fixtures))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path().string());
    // Hand-written ones without a cross-reference table: rebuilt on opening.
    for (const auto& entry : stdfs::directory_iterator(fixtures / "src"))
        files.push_back(entry.path().string());
    for (const char* shared : SharedPdfs)
        if (stdfs::exists(shared)) {
            files.push_back(shared);
            // Cut at half: the table is gone and the objects are searched for.
            const std::string cut = temp.File(stdfs::path(shared).stem().string() + "-cut.pdf");
            std::ifstream in(shared, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
            files.push_back(cut);
            // Rewritten by qpdf with object streams and linearized: the tables are streams then.
            const std::string packed = temp.File(stdfs::path(shared).stem().string() + "-packed.pdf");
            testsupport::RunTool("qpdf --object-streams=generate --linearize " + testsupport::ShellQuote(shared) + " "
                                 + testsupport::ShellQuote(packed) + " >/dev/null 2>&1");
            if (stdfs::exists(packed))
                files.push_back(packed);
        }
    return files;
}

} // namespace

TEST(BlockInputSourceTest, QpdfReadsThroughTheBlocksWhatItReadsThroughItsFileSource)
{
    const testsupport::TempFolder temp;
    const std::vector<std::string> files = Documents(temp);
    ASSERT_GE(files.size(), 13u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        QPDF own;
        const std::string expected = Everything(own, [&] { own.processFile(file.c_str()); });
        QPDF blocks;
        const std::string got = Everything(blocks, [&] {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            blocks.processInputSource(std::make_shared<platform::pdf::BlockInputSource>(fd, file));
        });
        EXPECT_EQ(got, expected);
    }
}

// Reads that cross blocks, the end of the file and the line ends a block boundary splits.
TEST(BlockInputSourceTest, ReadsSeeksAndLineEndsAcrossBlocksAndTheEnd)
{
    const testsupport::TempFolder temp;
    const std::string file = temp.File("lines.bin");
    std::string bytes(65'536 - 1, 'a');
    bytes += "\r\n\n\rb"; // a run of line ends that begins at the last byte of the first block
    bytes += std::string(70'000, 'c');
    bytes += "\n";
    std::ofstream(file, std::ios::binary) << bytes;
    platform::pdf::BlockInputSource source(::open(file.c_str(), O_RDONLY | O_CLOEXEC), file);
    EXPECT_EQ(source.findAndSkipNextEOL(), 65'535);
    EXPECT_EQ(source.tell(), 65'539);
    char c = 0;
    EXPECT_EQ(source.read(&c, 1), 1u);
    EXPECT_EQ(c, 'b');
    EXPECT_EQ(source.findAndSkipNextEOL(), static_cast<qpdf_offset_t>(bytes.size() - 1));
    EXPECT_EQ(source.tell(), static_cast<qpdf_offset_t>(bytes.size()));
    EXPECT_EQ(source.findAndSkipNextEOL(), static_cast<qpdf_offset_t>(bytes.size()));
    source.seek(-10, SEEK_END);
    std::string tail(20, '\0');
    EXPECT_EQ(source.read(tail.data(), tail.size()), 10u);
    EXPECT_EQ(source.getLastOffset(), static_cast<qpdf_offset_t>(bytes.size() - 10));
    EXPECT_EQ(tail.substr(0, 10), bytes.substr(bytes.size() - 10));
    source.seek(65'530, SEEK_SET);
    std::string across(12, '\0');
    EXPECT_EQ(source.read(across.data(), across.size()), 12u);
    EXPECT_EQ(across, bytes.substr(65'530, 12));
    source.unreadCh('b');
    EXPECT_EQ(source.tell(), 65'541);
    EXPECT_THROW(source.seek(-1, SEEK_SET), std::runtime_error);
    source.seek(10, SEEK_END);
    EXPECT_EQ(source.read(&c, 1), 0u);
}
