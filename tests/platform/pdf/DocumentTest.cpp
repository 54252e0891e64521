#include "platform/pdf/Document.h"
#include "platform/pdf/PdfError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"
#include "platform/fs/FullDisk.h"
#include "support/ExifToolTags.h"
#include "support/RunTool.h"
#include "support/SmallFileSystem.h"
#include "support/StandaloneTempFolder.h"

using platform::pdf::Document;
using platform::pdf::PdfError;
using testsupport::RunTool;
using testsupport::ShellQuote;
using testsupport::TempFolder;
using testsupport::ToolLine;

namespace {

const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/pdf/";
const char* const InfoKeys[] = {"Title",   "Subject",  "Author",       "Keywords",
                                "Creator", "Producer", "CreationDate", "ModDate"};

// What qpdf's own JSON says of the file: "pages" and the text entries of the information.
std::map<std::string, std::string> QpdfFacts(const std::string& path)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/pdf/qpdf_info.py";
    std::istringstream lines(RunTool("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(path)).output);
    std::map<std::string, std::string> facts;
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

int QpdfCheck(const std::string& path)
{
    return RunTool("qpdf --check " + ShellQuote(path) + " >/dev/null 2>&1").exitCode;
}

std::string Exif(const std::string& tag, const std::string& path)
{
    return ToolLine("exiftool -s3 -" + tag + " " + ShellQuote(path));
}

// Every PDF tag exiftool reads, but the one named.
std::string ExifPdfTagsExcept(const std::string& tag, const std::string& path)
{
    return RunTool("exiftool -s -PDF:All -x PDF:" + tag + " " + ShellQuote(path)).output;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(PdfDocument, ReadsWhatQpdfReports)
{
    for (const char* name : {"letter.pdf", "a4-noinfo.pdf", "unicode.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = Fixtures + name;
        std::map<std::string, std::string> expected = QpdfFacts(path);
        ASSERT_FALSE(expected.empty());
        Document doc;
        doc.Open(path);
        EXPECT_EQ(doc.GetFlags() & platform::pdf::WasRepaired, 0);
        EXPECT_EQ(std::to_string(doc.GetNumPages()), expected["pages"]);
        for (const char* key : InfoKeys) {
            const auto value = doc.GetInfo(key);
            if (expected.count(key))
                EXPECT_EQ(value.value_or("<none>"), expected[key]) << key;
            else
                EXPECT_FALSE(value.has_value()) << key;
        }
    }
}

TEST(PdfDocument, DecodesPdfDocEncodingAndUtf16)
{
    Document doc;
    doc.Open(Fixtures + "unicode.pdf");
    EXPECT_EQ(doc.GetInfo("Title"), "Z\u00fcrich \u2013 \u6771\u4eac");
    EXPECT_EQ(doc.GetInfo("Author"), "Ren\u00e9e");
    EXPECT_EQ(doc.GetInfo("Title"), Exif("Title", Fixtures + "unicode.pdf"));
}

TEST(PdfDocument, PageSizeIsTheVisibleBoxAsShown)
{
    struct Case {
        const char* file;
        int page;
        double x;
        double y;
    };
    const Case cases[] = {
        {"letter.pdf", 0, 612, 792},
        {"a4-noinfo.pdf", 0, 595, 842},
        {"a4-noinfo.pdf", 1, 612, 792},
        // media box inherited from the page tree, crop box 500 x 400, turned by 90 degrees
        {"unicode.pdf", 0, 400, 500},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.Open(Fixtures + c.file);
        const auto size = doc.AcquirePage(c.page).GetSize();
        EXPECT_DOUBLE_EQ(size.x, c.x) << c.file << " page " << c.page;
        EXPECT_DOUBLE_EQ(size.y, c.y) << c.file << " page " << c.page;
    }
    Document doc;
    doc.Open(Fixtures + "letter.pdf");
    EXPECT_THROW(doc.AcquirePage(1), PdfError);
    EXPECT_THROW(doc.AcquirePage(-1), PdfError);
}

TEST(PdfDocument, RefusesMalformedFiles)
{
    for (const char* name : {"not-a-pdf.pdf", "truncated.pdf", "no-pages.pdf", "missing.pdf"}) {
        Document doc;
        EXPECT_THROW(doc.Open(Fixtures + name), PdfError) << name;
        EXPECT_FALSE(doc.IsOpen()) << name;
        EXPECT_THROW(doc.GetFlags(), PdfError) << name;
        EXPECT_THROW(doc.GetInfo("Title"), PdfError) << name;
    }
}

TEST(PdfDocument, OpensARecoverableFileAsRepaired)
{
    // The hand-written source of a fixture has no cross-reference table.
    Document doc;
    doc.Open(Fixtures + "src/letter.txt");
    EXPECT_NE(doc.GetFlags() & platform::pdf::WasRepaired, 0);
    EXPECT_EQ(doc.GetInfo("Title"), "Quarterly Report");
}

TEST(PdfDocument, SavedTitleIsWhatQpdfAndExiftoolRead)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "letter.pdf", "report.pdf");
    const std::string before = ExifPdfTagsExcept("Title", path);
    std::filesystem::permissions(path, std::filesystem::perms(0640));

    Document doc;
    doc.Open(path);
    doc.SetInfo("Title", "Bilan \u6771\u4eac");
    EXPECT_NE(doc.GetFlags() & platform::pdf::NeedsSave, 0);
    doc.Save(path);
    EXPECT_EQ(doc.GetFlags() & platform::pdf::NeedsSave, 0);
    EXPECT_EQ(doc.GetInfo("Title"), "Bilan \u6771\u4eac");
    doc.Close();

    EXPECT_EQ(QpdfCheck(path), 0);
    EXPECT_EQ(QpdfFacts(path)["Title"], "Bilan \u6771\u4eac");
    EXPECT_EQ(Exif("Title", path), "Bilan \u6771\u4eac");
    EXPECT_EQ(ExifPdfTagsExcept("Title", path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1) << "no temporary file left";
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640)) << "the file keeps its mode";
}

TEST(PdfDocument, WritesPdfDocEncodingWhenItCanElseUtf16)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "letter.pdf", "enc.pdf");
    Document doc;
    doc.Open(path);
    doc.SetInfo("Subject", "R\u00e9sum\u00e9");
    doc.SetInfo("Author", "\u6771");
    doc.Save(path);
    doc.Close();
    const std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("<52e973756de9>"), std::string::npos); // PDFDocEncoding bytes, written in hex
    EXPECT_NE(bytes.find("<feff6771>"), std::string::npos);
    EXPECT_EQ(Exif("Subject", path), "R\u00e9sum\u00e9");
    EXPECT_EQ(Exif("Author", path), "\u6771");
}

TEST(PdfDocument, SetInfoCreatesTheInformationDictionary)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "a4-noinfo.pdf", "a4.pdf");
    Document doc;
    doc.Open(path);
    EXPECT_FALSE(doc.GetInfo("Title"));
    doc.SetInfo("Title", "Now titled");
    doc.Save(path);
    doc.Close();
    EXPECT_EQ(QpdfCheck(path), 0);
    EXPECT_EQ(Exif("Title", path), "Now titled");
    EXPECT_EQ(Exif("PageCount", path), "2");
}

// The PDFs of xmp_pdf.py, written into the folder.
void MakeXmpPdfs(const std::string& folder)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/pdf/xmp_pdf.py";
    ASSERT_EQ(RunTool("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(folder)).exitCode, 0);
}

// An information entry is saved with the XMP field that mirrors it, in the form the packet holds
// it (a language alternative keeps its other languages, an attribute stays one), or added where the
// packet lacks it; every other tag exiftool reads stays as it was, and qpdf finds the file sound.
TEST(PdfDocument, XmpMetadataFollowsTheInformationEntries)
{
    struct Case {
        const char* key;
        const char* value;
        std::set<std::string> changed;
        const char* xmpTag;
    };
    const Case cases[] = {
        {"Title", "Neuer Titel \u6771\u4eac", {"PDF:Title", "XMP-dc:Title"}, "XMP-dc:Title"},
        {"Author", "Neue Autorin", {"PDF:Author", "XMP-dc:Creator"}, "XMP-dc:Creator"},
        {"Subject", "A & B <c>", {"PDF:Subject", "XMP-dc:Description"}, "XMP-dc:Description"},
        {"Keywords", "new, words", {"PDF:Keywords", "XMP-pdf:Keywords"}, "XMP-pdf:Keywords"},
        {"Creator", "New Creator", {"PDF:Creator", "XMP-xmp:CreatorTool"}, "XMP-xmp:CreatorTool"},
        {"Producer", "New Producer", {"PDF:Producer", "XMP-pdf:Producer"}, "XMP-pdf:Producer"},
        {"CreationDate", "D:20240229235959-08'00'", {"PDF:CreateDate", "XMP-xmp:CreateDate"}, "XMP-xmp:CreateDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TempFolder temp;
        MakeXmpPdfs(temp.Path());
        const std::string path = temp.File("xmp.pdf");
        const auto before = testsupport::ExifToolTags(path);
        Document doc;
        doc.Open(path);
        doc.SetInfo(c.key, c.value);
        ASSERT_NO_THROW(doc.Save(path));
        doc.Close();
        EXPECT_EQ(QpdfCheck(path), 0);
        const auto after = testsupport::ExifToolTags(path);
        EXPECT_EQ(testsupport::ChangedTags(before, after), c.changed);
        const std::string infoTag = *c.changed.begin();
        EXPECT_EQ(testsupport::ExifToolValue(after, c.xmpTag), testsupport::ExifToolValue(after, infoTag));
    }
}

// A packet that does not parse cannot be kept in step: the save is refused and the file stays.
TEST(PdfDocument, XmpThatDoesNotParseRefusesTheSave)
{
    TempFolder temp;
    MakeXmpPdfs(temp.Path());
    const std::string path = temp.File("broken-xmp.pdf");
    const std::string original = ReadBytes(path);
    Document doc;
    doc.Open(path);
    doc.SetInfo("Title", "Never written");
    EXPECT_THROW(doc.Save(path), PdfError);
    EXPECT_EQ(ReadBytes(path), original);
}

TEST(PdfDocument, FailedSaveLeavesTheOldFileWhole)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "letter.pdf", "keep.pdf");
    const std::string original = ReadBytes(path);
    std::filesystem::create_directory(temp.File("folder.pdf"));

    Document doc;
    doc.Open(path);
    doc.SetInfo("Title", "Changed");
    EXPECT_THROW(doc.Save(temp.File("folder.pdf")), PdfError); // a folder cannot be replaced
    EXPECT_THROW(doc.Save(temp.File("no/such/folder.pdf")), PdfError);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 2) << "no temporary file left";
}

TEST(PdfDocument, SavingThroughALinkReplacesItsTarget)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "letter.pdf", "real.pdf");
    std::filesystem::create_symlink(path, temp.File("link.pdf"));
    Document doc;
    doc.Open(temp.File("link.pdf"));
    doc.SetInfo("Title", "Linked");
    doc.Save(temp.File("link.pdf"));
    doc.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(temp.File("link.pdf")));
    EXPECT_EQ(Exif("Title", path), "Linked");
}

TEST(PdfDocument, ASaveOntoAFullDiskKeepsTheFileAndNamesTheCause)
{
    QDX_SMALL_FILE_SYSTEM(disk, 256 * 1024);
    const std::string path = disk.File("p38.pdf");
    std::filesystem::copy_file(Fixtures + "letter.pdf", path);
    const std::string original = ReadBytes(path);
    for (const std::size_t room : {0u, 4096u, 8192u}) {
        disk.LeaveRoom(room);
        platform::fs::FullDiskWatch watch;
        Document doc;
        doc.Open(path);
        // Large enough that the new file cannot fit in the room left.
        doc.SetInfo("Title", std::string(16384, 'T'));
        EXPECT_THROW(doc.Save(path), PdfError) << room;
        EXPECT_EQ(watch.Error(), ENOSPC) << room;
        EXPECT_EQ(ReadBytes(path), original) << room;
        doc.Close();
        std::remove(disk.File(".filler").c_str());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.File("")), {}), 1) << "no temporary file left";
}

// A pipe would block qpdf's open for good; a large file without the PDF header would be scanned
// whole by its recovery. Both are refused at once (the watchdog only bounds a hang).
TEST(PdfDocument, NoPipeDeviceOrHeaderlessFileReachesTheReader)
{
    TempFolder temp;
    const std::string fifo = temp.File("pipe.pdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = temp.File("sparse.pdf");
    std::ofstream(sparse).close();
    ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 30), 0); // no disk is used
    auto done = std::async(std::launch::async, [&] {
        for (const std::string& path : {fifo, sparse, std::string("/dev/zero"), temp.Path()}) {
            Document doc;
            EXPECT_THROW(doc.Open(path), PdfError) << path;
        }
    });
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "a PDF open blocked\n");
        std::_Exit(1); // the blocked thread cannot be joined
    }
}

namespace {

// A reader's beats, and a Stop that is clicked at the second of them.
int beats = 0;
void CountBeat()
{
    ++beats;
}
bool StopAtSecondBeat()
{
    return beats >= 2;
}

} // namespace

// A large file with the PDF header and no cross-reference table sends qpdf's recovery over every
// byte: the read beats while it scans, and a Stop ends it at the next read, not at the end.
TEST(PdfDocument, AStopEndsTheRecoveryOfALargeDamagedFile)
{
    TempFolder temp;
    const std::string damaged = temp.File("damaged.pdf");
    std::ofstream(damaged) << "%PDF-1.4\n";
    ASSERT_EQ(::truncate(damaged.c_str(), off_t{1} << 30), 0); // no disk is used
    beats = 0;
    const auto beat = platform::box::InstallBeatFunction(&CountBeat);
    const auto query = platform::box::InstallStopQuery(&StopAtSecondBeat);
    Document doc;
    EXPECT_THROW(doc.Open(damaged), PdfError);
    platform::box::InstallStopQuery(query);
    platform::box::InstallBeatFunction(beat);
    // Not one more beat (64 KB of reading) after the Stop.
    EXPECT_EQ(beats, 2);
    EXPECT_FALSE(doc.IsOpen());
    // Without a Stop the same reader goes on: a file without a cross-reference table is recovered.
    doc.Open(Fixtures + "src/letter.txt");
    EXPECT_EQ(doc.GetInfo("Title"), "Quarterly Report");
}

namespace {

// A sound PDF of one page whose content stream is `holeBytes` of zeros, left as a hole of the file.
void WriteSparsePdf(const std::string& path, off_t holeBytes)
{
    std::string head = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(head.size());
        head += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    offsets.push_back(head.size());
    head += "4 0 obj\n<< /Length " + std::to_string(holeBytes) + " >>\nstream\n";
    const off_t streamStart = static_cast<off_t>(head.size());
    std::string tail = "\nendstream\nendobj\n";
    const off_t xref = streamStart + holeBytes + static_cast<off_t>(tail.size());
    tail += "xref\n0 5\n0000000000 65535 f \n";
    char line[32];
    for (const std::size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        tail += line;
    }
    tail += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << head;
    ASSERT_EQ(::truncate(path.c_str(), streamStart + holeBytes), 0);
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

} // namespace

// A damaged file of gigabytes (its header, then nothing but a hole) is refused as damaged once the
// search for its objects has read its bound; a sound one as large opens without reading its bulk.
TEST(PdfDocument, TheSearchOfALargeDamagedFileEndsAtItsBound)
{
    TempFolder temp;
    const std::string damaged = temp.File("damaged.pdf");
    std::ofstream(damaged) << "%PDF-1.4\n";
    ASSERT_EQ(::truncate(damaged.c_str(), off_t{2} << 30), 0); // no disk is used
    beats = 0;
    const auto beat = platform::box::InstallBeatFunction(&CountBeat);
    Document doc;
    try {
        doc.Open(damaged);
        ADD_FAILURE() << "the damaged file opened";
    } catch (const PdfError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file " + damaged
                      + " is a damaged PDF: its objects could not be found within the first "
                        "33554432 bytes read of it");
    }
    // A beat per 64 KB read: the bound, not the file's two gigabytes.
    EXPECT_LE(beats, (32 << 20) / (64 << 10) + 1);
    EXPECT_FALSE(doc.IsOpen());

    // The writer's form is qpdf's on a small one.
    const std::string small = temp.File("small.pdf");
    WriteSparsePdf(small, 1000);
    ASSERT_EQ(QpdfCheck(small), 0);
    const std::string sound = temp.File("sound.pdf");
    WriteSparsePdf(sound, off_t{2} << 30);
    beats = 0;
    doc.Open(sound);
    EXPECT_EQ(doc.GetNumPages(), 1);
    EXPECT_EQ(doc.GetFlags() & platform::pdf::WasRepaired, 0);
    EXPECT_LE(beats, 2);
    platform::box::InstallBeatFunction(beat);
}
