// The PDF kind reads the fixtures as qpdf reads them, refuses damaged files, and writes changed
// document information back so that qpdf and exiftool see it and the file stays sound.
#include "settings/ComInitialization.h"
#include "inspection/InspectionAnchor.h"
#include "support/ScratchFolder.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATPDFFile.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/access/PdfAutomation.h"
#include "model/access/PdfInfoTexts.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/ServerClass.h"
#include "platform/error/LastError.h"
#include "platform/fs/FindRecord.h"
#include "platform/fs/SequentialRead.h"
#include "platform/time/LocalTime.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <tuple>

#include <sys/stat.h>

namespace {

namespace ptime = platform::time;

// Checks the PDF kind of file attributes against outside tools: what it reads is compared with
// qpdf and exiftool, and what Impose writes is read again by them. Most of it goes one way: Read
// builds a FATPDFFile from a fixture or a copy, Choose marks attributes in the catalogue, Store
// changes them in memory, and Impose carries the changes to disk. The files share one PDF
// automation object, which ClosePdfAutomation drops and a later read makes anew; tests that
// replace it, COM's start or the file opener put the former state back. The two PdfInfoTexts tests
// cover date parsing and page size text without a file.
const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/pdf/";
const std::string QpdfInfo = std::string(QDX_FIXTURES_DIR) + "/../platform/pdf/qpdf_info.py";

// Command output ends with a line break that is no part of the value, so it is cut before
// comparing; blanks at the end stay.
std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// qpdf's own reading of a file: "pages=N" and "Key=value" for each text entry of the information.
std::map<std::string, std::string> QpdfReading(const std::string& path)
{
    std::map<std::string, std::string> reading;
    // The script reads the file in a process of its own, so nothing of the code under test takes
    // part in the expected values.
    std::istringstream lines(CommandOutput("/usr/bin/python3 " + ShellQuoted(QpdfInfo) + " " + ShellQuoted(path)));
    // A line is split at its first equals sign, so a value may hold others: "Title=a=b" gives the
    // key Title and the value a=b. Lines without one are passed over.
    for (std::string line; std::getline(lines, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            reading[line.substr(0, equals)] = line.substr(equals + 1);
    return reading;
}

// True only for exit status 0. qpdf also ends with another status when it merely warns, so a file
// it had to repair counts as damaged here.
bool QpdfChecks(const std::string& path)
{
    return std::system(("qpdf --check " + ShellQuoted(path) + " >/dev/null 2>&1").c_str()) == 0;
}

// The file goes in on standard input, so the output carries no path and two results differ only
// when the bytes do.
std::string Md5(const std::string& path)
{
    return CommandOutput("md5sum < " + ShellQuoted(path));
}

std::string Text(const FATFile& file, int32_t id)
{
    const PropertyValue* value = file.GetValue(id);
    return value ? value->GetText() : "<none>";
}

// Makes a file immutable, so that even root cannot replace it, for as long as it lives.
class ImmutableFile {
public:
    // The command uses path_ because the parameter has already been moved from. chattr can fail
    // for lack of rights or on a file system without the flag, so callers must ask Made() before
    // relying on the lock.
    explicit ImmutableFile(std::string path) : path_(std::move(path))
    {
        made_ = std::system(("chattr +i " + ShellQuoted(path_) + " 2>/dev/null").c_str()) == 0;
    }
    // Clears the flag only if it was set here. It has to be gone before the scratch folder is
    // removed, as an immutable file cannot be deleted.
    ~ImmutableFile()
    {
        if (made_)
            std::system(("chattr -i " + ShellQuoted(path_)).c_str());
    }
    // A copy would clear the flag when it ends, while the first object still counts on it.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Made() const { return made_; }

private:
    std::string path_;
    bool made_ = false;
};

// Gives each test a new catalogue, so attributes marked by Choose do not carry over, and a scratch
// folder for files that are to be changed.
class PdfFileTest : public InspectionAnchorTest {
protected:
    void SetUp() override
    {
        InspectionAnchorTest::SetUp();
        catalogue = CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
    }
    // The shared PDF object outlives the files that used it, so it is closed here while the base
    // fixture still stands.
    void TearDown() override
    {
        ClosePdfAutomation();
        InspectionAnchorTest::TearDown();
    }

    // Looks up the directory entry first and passes null when there is none, so a path that cannot
    // be found still reaches the constructor.
    FATPDFFile Read(const std::string& path)
    {
        const std::optional<platform::fs::FindRecord> record = platform::fs::FindEntry(path);
        return FATPDFFile(catalogue.Get(), testsupport::AnchorKindSettings(), path, record ? &*record : nullptr, path);
    }
    // Works on a copy because Impose rewrites the file, and the fixtures serve other tests.
    // copy_file throws if the target exists, so a fixture can be copied once per test.
    std::string Copy(const std::string& fixture)
    {
        const std::string target = scratch / fixture;
        std::filesystem::copy_file(Fixtures + fixture, target);
        return target;
    }
    // The mark sits on the catalogue's definition, not on one file, so it holds for the files made
    // with this catalogue. The id must be defined there, since the result is used unchecked.
    void Choose(int32_t id) { catalogue->FindDefinition(id)->SetChosenForImpose(true); }
    // Changes the value in memory; the file on disk stays as it is until Impose. The assertion
    // ends this helper only.
    static void Store(FATFile& file, int32_t id, const std::string& text)
    {
        ASSERT_TRUE(file.SetAttribute(id, text.c_str(), false));
    }

    CountedRef<AttributeTemplate> catalogue;
    ScratchFolder scratch;
};

} // namespace

// Seconds since 1970 of a parsed date, or -1 when the text gives none.
int64_t UnixSeconds(std::string_view text)
{
    // -1 would also be the second before 1970, which none of the dates tested here means.
    const std::optional<ptime::FileTime> date = ParsePdfDate(text);
    return date ? ptime::FileTimeToUnix(*date).seconds : -1;
}

TEST(PdfInfoTexts, AZoneMakesTheDateAnInstantAndNoZoneMeansLocalTime)
{
    // Dates without a zone are read as local time, so the zone is fixed to make their seconds the
    // same on any machine.
    testsupport::ScopedTimeZone zone("America/New_York");
    // 2007-03-14 09:30:05 in each zone, and 2008-01-02 03:04:05 local (EST, five hours west).
    const std::pair<const char*, int64_t> cases[] = {
        {"D:20070314093005Z", 1173864605},       {"D:20070314093005z", 1173864605},
        {"D:20070314093005+01'00'", 1173861005}, {"D:20070314093005+05'30'", 1173844805},
        {"D:20070314093005+05'30", 1173844805},  {"D:20070314093005+0530", 1173844805},
        {"D:20070314093005+05", 1173846605},     {"D:20070314093005-08'00'", 1173893405},
        {"D:20080102030405", 1199261045},        {"D:20080102030405+5'30'", 1199261045},
        {"D:20080102030405+24'00'", 1199261045}, {"D:20080102030405 garbage", 1199261045},
    };
    // A zone is taken off to reach UTC: 09:30:05 at +05'30' is 19800 seconds before the same clock
    // time in UTC, 1173864605 - 19800 = 1173844805. A zone that cannot be read (one hour digit, 24
    // hours, other text) does not spoil the date; it counts as local time, 03:04:05 in New York
    // being 08:04:05 UTC.
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(UnixSeconds(text), seconds) << text;
    // "D:" and fourteen digits make 16 characters; this text lacks the last digit of the seconds.
    EXPECT_EQ(UnixSeconds("D:2008010203040"), -1) << "15 characters are too short";
    // Refused are a year alone, a missing or lower-case "D:", month 13 and 30 February. The last
    // one is a proper date, but its zone moves it to 23:00 on 31 December 1600, before the start
    // of FileTime in 1601.
    for (const char* refused : {"D:2007", "20070314093005+01'00'", "d:20070314093005Z", "D:20071314093005Z",
                                "D:20070230093005Z", "D:16010101000000+01'00'"})
        EXPECT_EQ(UnixSeconds(refused), -1) << refused;
}

// Sizes come in points, 72 to the inch, and keep three significant digits: 595 / 72 = 8.264 gives
// 8.26, 842 / 72 = 11.694 gives 11.7, and 14400 / 72 gives a plain 200.
TEST(PdfInfoTexts, PageSizesInInchesWithThreeDigits)
{
    EXPECT_EQ(FormatPdfPageSize(612, 792), "8.5 in x 11 in");
    EXPECT_EQ(FormatPdfPageSize(595, 842), "8.26 in x 11.7 in");
    EXPECT_EQ(FormatPdfPageSize(400, 500), "5.56 in x 6.94 in");
    EXPECT_EQ(FormatPdfPageSize(14400, 72), "200 in x 1 in");
    // The text must keep its decimal point under a locale that writes a comma. Where no such
    // locale is installed the check is left out.
    testsupport::ScopedCommaDecimalLocale comma;
    if (comma.Available()) {
        EXPECT_EQ(FormatPdfPageSize(595, 842), "8.26 in x 11.7 in");
    }
}

TEST_F(PdfFileTest, ReadsWhatQpdfReads)
{
    const std::map<std::string, std::pair<int32_t, const char*>> keys = {
        {"Title", {PDF_TITLE, ""}},       {"Subject", {PDF_SUBJECT, ""}}, {"Author", {PDF_AUTHOR, ""}},
        {"Keywords", {PDF_KEYWORDS, ""}}, {"Creator", {PDF_CREATOR, ""}}, {"Producer", {PDF_PRODUCER, ""}},
    };
    // The page sizes as the page shows: unicode.pdf's crop box turned by 90 degrees.
    const std::pair<const char*, const char*> files[] = {
        {"letter.pdf", "8.5 in x 11 in"},
        {"a4-noinfo.pdf", "8.26 in x 11.7 in"},
        {"unicode.pdf", "5.56 in x 6.94 in"},
    };
    for (const auto& [name, pageSize] : files) {
        const FATPDFFile file = Read(Fixtures + name);
        // Not const, because the lookup of "pages" uses the map's operator[]; a missing entry
        // would then give an empty text, which matches no page count.
        std::map<std::string, std::string> qpdf = QpdfReading(Fixtures + name);
        // Fatal, since without the PDF information the comparisons below would only repeat the
        // same failure.
        ASSERT_TRUE(file.IsPdfInfoRead()) << name;
        EXPECT_EQ(Text(file, PDF_NUMBER_OF_PAGES), qpdf["pages"]) << name;
        EXPECT_EQ(Text(file, PDF_PAGE_SIZE), pageSize) << name;
        for (const auto& [key, entry] : keys) {
            const auto found = qpdf.find(key);
            // An entry that qpdf does not list must have no value at all, not an empty one.
            EXPECT_EQ(Text(file, entry.first), found == qpdf.end() ? "<none>" : found->second) << name << " " << key;
        }
        EXPECT_EQ(Text(file, FILE_NAME), name);
    }
}

// exiftool's reading of a date entry as seconds since 1970, under the zone in force.
int64_t ExiftoolSeconds(const std::string& path, const char* tag)
{
    // With -s3 exiftool prints the bare value and with -d %s it prints seconds. stoll stops at the
    // line break, and throws if the tag is absent, which fails the test.
    return std::stoll(CommandOutput(std::string("exiftool -s3 -d %s -") + tag + " " + ShellQuoted(path)));
}

// The instant the list shows: the local day of the date attribute at the local time of the time one.
int64_t ShownInstant(const FATFile& file, int32_t dateId, int32_t timeId)
{
    // Turns the stored UTC time into local time. The attribute must have a value, as the pointer
    // is used unchecked.
    const auto local = [&](int32_t id) {
        return ptime::UtcToLocal(*static_cast<const ptime::FileTime*>(file.GetValue(id)->GetRawValue())).value();
    };
    // Day and clock time are joined only after both are local. In Kolkata 20:30 UTC is 02:00 on
    // the next day, so a UTC day with a local time would be a day off.
    ptime::SystemTime shown = local(dateId);
    const ptime::SystemTime time = local(timeId);
    shown.hour = time.hour;
    shown.minute = time.minute;
    shown.second = time.second;
    return ptime::FileTimeToUnix(ptime::LocalToUtc(shown).value()).seconds;
}

TEST_F(PdfFileTest, CreationAndModificationDatesAreTheInstantsExiftoolReads)
{
    // One zone without an offset, one with daylight saving time and one with a half hour in its
    // offset.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata"}) {
        // The file is read again under each zone, because a date without a zone means another
        // instant in each.
        testsupport::ScopedTimeZone scoped(zone);
        for (const char* name : {"letter.pdf", "zones.pdf", "zulu.pdf"}) {
            const FATPDFFile file = Read(Fixtures + name);
            const std::tuple<int32_t, int32_t, const char*> dates[] = {
                {PDF_CREATED_ON, PDF_CREATED_AT, "CreateDate"}, {PDF_MODIFIED_ON, PDF_MODIFIED_AT, "ModifyDate"}};
            for (const auto& [dateId, timeId, tag] : dates)
                EXPECT_EQ(ShownInstant(file, dateId, timeId), ExiftoolSeconds(Fixtures + name, tag))
                    << zone << " " << name << " " << tag;
        }
    }
    // A creation date of a year alone is no date; nothing else takes its place.
    const FATPDFFile unicode = Read(Fixtures + "unicode.pdf");
    // The absent date must stay absent: neither the file's own times nor the current time may fill
    // in.
    EXPECT_EQ(Text(unicode, PDF_CREATED_ON), "<none>");
    EXPECT_EQ(Text(unicode, PDF_MODIFIED_ON), "<none>");
}

TEST_F(PdfFileTest, DamagedFilesAreLoggedAndKeepTheirPlainAttributes)
{
    for (const char* name : {"not-a-pdf.pdf", "truncated.pdf", "no-pages.pdf"}) {
        const FATPDFFile file = Read(Fixtures + name);
        // The PDF part fails as a whole, but the object is still made and keeps what the file
        // system tells, such as its name.
        EXPECT_FALSE(file.IsPdfInfoRead()) << name;
        EXPECT_FALSE(file.Has(PDF_TITLE)) << name;
        EXPECT_EQ(Text(file, FILE_NAME), name);
        EXPECT_NE(LogContents().find("\n\r\n The file " + Fixtures + name + " is an invalid PDF file"),
                  std::string::npos)
            << name;
    }
    EXPECT_TRUE(ui.TextsOf("box").empty()) << "the errors are suppressed by default";

    // The same damaged file now also shows its message. The box text equals the logged one without
    // its first line break.
    anchor->Inspection.SuppressPdfErrors = false;
    ui.Clear();
    const FATPDFFile shown = Read(Fixtures + "not-a-pdf.pdf");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].caption, "Inspection Error");
    EXPECT_EQ(ui.Shown()[0].text, "\r\n The file " + Fixtures + "not-a-pdf.pdf is an invalid PDF file");

    // The shared object is still good for the next file.
    EXPECT_EQ(Text(Read(Fixtures + "letter.pdf"), PDF_TITLE), "Quarterly Report");
}

// A file the user may not read (the open refused as it is for one without the right, which root
// never loses) or that is no regular file is logged with that cause, not as an invalid PDF.
TEST_F(PdfFileTest, AnUnreadableFileIsLoggedWithItsCause)
{
    // The replacement opener sets the error and returns no source, just as a refused open would.
    // The former opener is kept to be put back.
    const platform::fs::ReadOpener previous = platform::fs::ReplaceReadOpener([](const std::string&) {
        platform::error::SetLastError(EACCES);
        return std::unique_ptr<platform::fs::ByteSource>();
    });
    const FATPDFFile refused = Read(Fixtures + "letter.pdf");
    // Put back before the checks, so that later reads open files normally.
    platform::fs::ReplaceReadOpener(previous);
    EXPECT_FALSE(refused.IsPdfInfoRead());
    const std::string log = LogContents();
    EXPECT_NE(log.find("The file " + Fixtures + "letter.pdf could not be read: Permission denied"), std::string::npos)
        << log;
    // The cause must replace the general message, not come beside it.
    EXPECT_EQ(log.find("letter.pdf is an invalid PDF file"), std::string::npos) << log;

    const ScratchFolder folder;
    const std::string pipe = folder / "pipe.pdf";
    // Opening a pipe for plain reading waits until someone writes to it, and no one does here. The
    // kind of file has to be noticed without such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(Read(pipe).IsPdfInfoRead());
    EXPECT_NE(LogContents().find("The file " + pipe + " could not be read: it is not a regular file"),
              std::string::npos);
}

TEST_F(PdfFileTest, WithoutTheDocumentObjectOnlyTheFirstFileShowsTheNotice)
{
    // Drops an object left by an earlier read; with it still there the failing COM start below
    // would never be reached.
    ClosePdfAutomation();
    // The flag is shared by all files of the process, so an earlier test may have used it up. It
    // is set again to make the first read here the one that shows the notice.
    FATPDFFile::MissingPdfNoticeDue() = true;
    ui.Clear();
    // Makes the start of COM fail, which leaves the reads without a document object. The former
    // initializer is restored right after them.
    const ComInitializer previous = SetComInitializer([] { return platform::com::E_UNEXPECTED; });
    const FATPDFFile first = Read(Fixtures + "letter.pdf");
    const FATPDFFile second = Read(Fixtures + "letter.pdf");
    SetComInitializer(previous);
    EXPECT_FALSE(first.Has(PDF_TITLE));
    EXPECT_EQ(Text(second, FILE_NAME), "letter.pdf");
    const std::vector<std::string> boxes = ui.TextsOf("box");
    // Two files were read, yet there is one box: the first read clears the flag and the second
    // stays silent.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "\r\nAcrobat is not installed in your system.\n\nQuiddex will not extract PDF Properties.");
    EXPECT_EQ(ui.Shown()[0].caption, "Inspection Error");
    EXPECT_FALSE(FATPDFFile::MissingPdfNoticeDue());
}

TEST_F(PdfFileTest, ImposeWritesTheChangedTextsAndLeavesTheRestAlone)
{
    const std::string path = Copy("letter.pdf");
    const std::map<std::string, std::string> before = QpdfReading(path);
    FATPDFFile file = Read(path);
    // Relies on the PDF ids running without a gap from the title to the page size. Marking them
    // all leaves it to Impose to pass over what is unchanged or cannot be written.
    for (int32_t id = PDF_TITLE; id <= PDF_PAGE_SIZE; ++id)
        Choose(id);
    Store(file, PDF_TITLE, "Zürich – 東京 report");
    // The tab and the line break each become a blank in the file, so "one two three" is expected
    // below.
    Store(file, PDF_KEYWORDS, "one\ttwo\nthree");
    Store(file, PDF_AUTHOR, "JANE DOE"); // letter case alone is no change
    // The page size is drawn from the page itself. Impose still succeeds, and the read at the end
    // finds the old size.
    Store(file, PDF_PAGE_SIZE, "1 in x 1 in");
    ASSERT_TRUE(file.Impose({}));

    // Starts from the reading taken before the change and alters two entries. Comparing the whole
    // maps shows that the page count, the author's letter case and the other texts were left
    // alone.
    std::map<std::string, std::string> expected = before;
    expected["Title"] = "Zürich – 東京 report";
    expected["Keywords"] = "one two three";
    EXPECT_EQ(QpdfReading(path), expected);
    // A second reader, so the encoding of the title does not rest on qpdf alone.
    EXPECT_EQ(Trimmed(CommandOutput("exiftool -s3 -Title " + ShellQuoted(path))), "Zürich – 東京 report");
    EXPECT_EQ(Trimmed(CommandOutput("exiftool -s3 -CreateDate -d %Y%m%d%H%M%S " + ShellQuoted(path))),
              "20070314093005");
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(LogContents().find("Impose Failed"), std::string::npos);

    // Read back, the file gives the new texts.
    const FATPDFFile again = Read(path);
    EXPECT_EQ(Text(again, PDF_TITLE), "Zürich – 東京 report");
    EXPECT_EQ(Text(again, PDF_PAGE_SIZE), "8.5 in x 11 in");
}

// Having nothing to write counts as success, and the bytes must stay the same; a rewrite with
// equal content would already change the hash.
TEST_F(PdfFileTest, ImposeWithNothingChangedOrNothingHeldWritesNothing)
{
    const std::string path = Copy("letter.pdf");
    const std::string original = Md5(path);
    for (int32_t id = PDF_TITLE; id <= PDF_PAGE_SIZE; ++id)
        Choose(id);
    FATPDFFile read = Read(path);
    Store(read, PDF_TITLE, "quarterly REPORT");
    EXPECT_TRUE(read.Impose({}));
    EXPECT_EQ(Md5(path), original);

    // An imported row with no PDF values blanks no entry of the file.
    OwnedPtr<FATFile> imported =
        CreateEmptyFileAttributes(FileKind::PDFFile, catalogue.Get(), testsupport::AnchorKindSettings());
    ASSERT_TRUE(imported);
    // Without a location the empty row would name no file. With it, Impose has a real file before
    // it and chosen attributes that hold no values.
    Store(*imported, FILE_LOCATION, path);
    EXPECT_TRUE(imported->Impose({}));
    EXPECT_EQ(Md5(path), original);
}

TEST_F(PdfFileTest, AFailedWriteIsLoggedAndTheOldFileStaysWhole)
{
    const std::string path = Copy("letter.pdf");
    Choose(PDF_TITLE);
    FATPDFFile file = Read(path);
    Store(file, PDF_TITLE, "New title");
    const std::string original = Md5(path);
    {
        // The lock lasts for this block only, so the file can be read, and the folder removed,
        // afterwards.
        const ImmutableFile locked(path);
        // Skipping leaves the whole test, including the part about the broken file below.
        if (!locked.Made())
            GTEST_SKIP() << "the file system cannot make a file immutable";
        EXPECT_FALSE(file.Impose({}));
    }
    EXPECT_EQ(Md5(path), original);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string log = LogContents();
    // The failed save must reach the log under the file's name, besides the false result.
    EXPECT_NE(log.find("FILE: letter.pdf\nMESSAGE: Impose Failed. Unable to save the PDF file.\n"), std::string::npos)
        << log;
    EXPECT_EQ(std::filesystem::directory_iterator(scratch.Path())->path(), path) << "no temporary file is left";

    // A file that no longer opens as a PDF gets nothing written, its plain values neither.
    const std::string broken = scratch.Write("broken.pdf", "not a PDF");
    // Points the same object, with its changed title still waiting, at a file that is no PDF. The
    // failure now comes at opening, which has a message of its own.
    Store(file, FILE_LOCATION, broken);
    EXPECT_FALSE(file.Impose({}));
    EXPECT_NE(LogContents().find("MESSAGE: Impose Failed. Unable to open the PDF file."), std::string::npos);
}

namespace {

// A document object whose Close fails, standing in for the real one.
class FailingCloseDocument final : public platform::com::DispatchObject<FailingCloseDocument> {
public:
    static const platform::com::DispatchTable<FailingCloseDocument>& Members()
    {
        using namespace platform::com;
        // Close is the one member listed, and it raises an error instead of returning its Boolean.
        // The table is built once, at the first call.
        static const auto table = DispatchTable<FailingCloseDocument>().Method(
            u"Close", 1, {}, VT_BOOL, [](FailingCloseDocument&, DispatchCall& call) {
                return call.Raise("Test", "The document cannot be closed");
            });
        return table;
    }
};

} // namespace

TEST_F(PdfFileTest, AFailingCloseNeverLeavesTheCleanupAndTheNextUseGetsANewObject)
{
    // Drops the real object first, or the next request would get that one and never create the
    // failing document.
    ClosePdfAutomation();
    ui.Clear();
    {
        // Registered under the program name by which the PDF code asks for its document, so
        // creation finds the failing class. The block ends the registration before the last read.
        const platform::com::BuiltInClassRegistration fake = platform::com::RegisterBuiltInClass(
            {platform::com::MakeGuid("{6B3E1E0C-52A4-4D8B-9C1F-0D5A3B7E2F10}"), "AcroExch.PDDoc", "failing document",
             &platform::com::CreateInstanceOf<FailingCloseDocument>});
        ASSERT_NE(GetPdfAutomation(testsupport::AnchorKindSettings().StartCom), nullptr);
        // A call on no object comes back as an error code and does not throw.
        EXPECT_EQ(AutoWrap(platform::com::DISPATCH_METHOD, nullptr, nullptr, u"Close"), platform::com::E_POINTER);
        // Cleanup also runs from TearDown, where an exception from the failing Close would break
        // off the rest.
        EXPECT_NO_THROW(ClosePdfAutomation());
        EXPECT_FALSE(ui.Shown().empty()) << "the wrapper reports the failed call";
    }
    // The title can only come from a new, real object: the failing class knows no member but
    // Close.
    EXPECT_EQ(Text(Read(Fixtures + "letter.pdf"), PDF_TITLE), "Quarterly Report");
}

// Follows the PDF kind through the factory: a filled row, its clone, an empty row and a row whose
// reading failed.
TEST_F(PdfFileTest, FactoryRowsEmptyFormAndCopies)
{
    const std::string path = Fixtures + "letter.pdf";
    FileAttributesParams params;
    params.Template = catalogue.Get();
    params.Kind = FileKind::PDFFile;
    params.Path = path;
    params.DocumentPath = path;
    OwnedPtr<FATFile> created = CreateFileAttributes(params);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetClassName(), "FATPDFFile");
    EXPECT_EQ(created->GetKind(), 6);
    EXPECT_EQ(Text(*created, PDF_SUBJECT), "Finance");

    // The clone must hold values of its own. Its size equals the original's and exceeds an empty
    // row's, and the change to the original's subject further down must not reach it.
    OwnedPtr<FATFile> copy = created->Clone();
    EXPECT_EQ(copy->GetStorageSize(), created->GetStorageSize());
    EXPECT_GT(copy->GetStorageSize(),
              CreateEmptyFileAttributes(FileKind::PDFFile, catalogue.Get(), testsupport::AnchorKindSettings())
                  ->GetStorageSize());
    Store(*created, PDF_SUBJECT, "Changed");
    EXPECT_EQ(Text(*copy, PDF_SUBJECT), "Finance");
    EXPECT_EQ(Text(*copy, PDF_PAGE_SIZE), "8.5 in x 11 in");

    OwnedPtr<FATFile> empty =
        CreateEmptyFileAttributes(FileKind::PDFFile, catalogue.Get(), testsupport::AnchorKindSettings());
    ASSERT_TRUE(empty);
    // An empty row has a place for each of these attributes but no value in it yet, which is why
    // Has is true while GetValue gives null below.
    for (const int32_t id : {PDF_TITLE, PDF_PAGE_SIZE, FILE_NAME, INSPECTION_ID})
        EXPECT_TRUE(empty->Has(id) && empty->CanHold(id)) << id;
    EXPECT_FALSE(empty->CanHold(TITLE));
    // Has is already true for the title, and Allocate answers false for it.
    EXPECT_FALSE(empty->Allocate(PDF_TITLE));
    EXPECT_EQ(empty->GetValue(PDF_TITLE), nullptr);
    // The page size can be set in memory, as an import needs, though Impose does not write it to
    // the file.
    EXPECT_TRUE(empty->SetAttribute(PDF_PAGE_SIZE, "A4", false));

    const FATPDFFile refused = Read(Fixtures + "not-a-pdf.pdf");
    // CanHold goes by the kind of file, Has by what this reading gave. A failed reading therefore
    // loses the second but not the first, and cloning does not bring it back.
    EXPECT_FALSE(refused.Has(PDF_PAGE_SIZE));
    EXPECT_TRUE(refused.CanHold(PDF_PAGE_SIZE));
    EXPECT_EQ(refused.Clone()->Has(PDF_PAGE_SIZE), false);
}
