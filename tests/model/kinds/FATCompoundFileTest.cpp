// The compound-document kind reads the property sets of documents made by an office suite and by
// hand, grows the catalogue by their user-defined names and writes chosen values back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "model/ModelTestSupport.h"
#include "support/RunTool.h"
#include "model/kinds/FATCompoundFile.h"
#include "model/values/TaggedNumber.h"
#include "platform/fs/SequentialRead.h"
#include "support/WholeFileSource.h"

namespace {

// A private copy of one fixture in a temporary folder of its own. Tests can write to it without
// touching the fixture, and whatever a tool leaves beside it goes when the object does.
class TempCopy {
public:
    explicit TempCopy(const std::string& fixture)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qdx-compound-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer; the
        // name is copied into the member before that buffer ends.
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/" + fixture;
        std::filesystem::copy_file(std::string(QDX_FIXTURES_DIR) + "/storage/" + fixture, path_);
    }
    ~TempCopy()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// Asks exiftool for the bare value of one tag, so a tag the file lacks gives an empty string. The
// path stands between single quotes and must not contain one.
std::string Exiftool(const std::string& tag, const std::string& path)
{
    std::string output;
    FILE* pipe = ::popen(("exiftool -s3 -FlashPix:" + tag + " '" + path + "'").c_str(), "r");
    std::array<char, 512> chunk{};
    // The chunk has no terminator, so just the bytes received are appended; a count of zero ends
    // the loop at the end of the output or on an error.
    while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe))
        output.append(chunk.data(), got);
    ::pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Custom attributes get their ids as documents are read, so tests look them up by display name
// after constructing the file. An unknown name gives -1.
int32_t CustomId(AttributeTemplate& catalogue, const char* name)
{
    const AttributeTemplateNode* node = catalogue.FindByDisplayName(name);
    return node ? node->GetDefinition().GetId() : -1;
}

TEST(FATCompoundFile, ReadsTheSetsOfAnOfficeDocument)
{
    const TempCopy copy("report.doc");
    auto catalogue = NewTemplate();
    // The count is taken before the constructor, since constructing the file reads it and adds its
    // new names to the catalogue.
    const int32_t before = catalogue->GetCount();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, copy.Path());
    EXPECT_EQ(file.GetKind(), 5);
    EXPECT_EQ(file.GetTextValue(TITLE), "Quarterly Report");
    EXPECT_EQ(file.GetTextValue(AUTHOR), "Ann Example");
    EXPECT_EQ(file.GetTextValue(REVISION_NUMBER), "7");
    // The value is in minutes: 2 * 1440 + 3 * 60 + 4 = 3064.
    EXPECT_EQ(RawOf<int32_t>(file, EDITING_TIMES), 3064); // 2 days, 3 hours and 4 minutes
    EXPECT_EQ(RawOf<int32_t>(file, PAGES), 0);            // absent, still shown
    EXPECT_TRUE(file.GetValue(DOC_CREATE_DATE) && file.GetValue(DOC_CREATE_TIME));
    EXPECT_FALSE(file.GetValue(PRINT_DATE)); // a zero time is no time
    // The new user-defined names (Approved, Budget, Due) became custom attributes; "Project" is a
    // custom attribute of the catalogue already, and "Company" feeds COMPANY.
    EXPECT_EQ(catalogue->GetCount(), before + 3);
    EXPECT_EQ(file.GetTextValue(CustomId(*catalogue, "Project")), "Apollo");
    EXPECT_EQ(RawOf<TaggedNumber>(file, CustomId(*catalogue, "Budget")).value.real, 1234.5);
    EXPECT_EQ(file.GetTextValue(COMPANY), "Example Ltd");
    EXPECT_TRUE(file.Has(CustomId(*catalogue, "Due")));
}

TEST(FATCompoundFile, TextsOfAnEightBitCodePageAndTheCountsAndFlags)
{
    // The texts are stored in a one-byte code page and must come out equal to the literals of this
    // source, for values and for the custom name alike.
    const TempCopy copy("cyrillic-cp1251.doc");
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, copy.Path());
    EXPECT_EQ(file.GetTextValue(TITLE), "Отчёт за квартал");
    EXPECT_EQ(file.GetTextValue(COMPANY), "ООО «Пример»");
    EXPECT_EQ(RawOf<int32_t>(file, LINES), 210);
    // One flag is off and the next is on, so a fixed default for both could not pass.
    EXPECT_EQ(RawOf<uint8_t>(file, SCALE_CROP), 0);
    EXPECT_EQ(RawOf<uint8_t>(file, LINKS_TO_UPDATE), 1);
    EXPECT_EQ(file.GetTextValue(SECURITY), "");
    // A negative number shows that the sign survives the reading.
    EXPECT_EQ(RawOf<TaggedNumber>(file, CustomId(*catalogue, "Small")).value.int32, -7);
    EXPECT_EQ(file.GetTextValue(CustomId(*catalogue, "Проверил")), "Ольга");
}

TEST(FATCompoundFile, OneNameMetInTwoDocumentsIsOneAttribute)
{
    const TempCopy first("report.doc");
    const TempCopy second("budget.xls");
    auto catalogue = NewTemplate();
    FATCompoundFile a(catalogue.Get(), KindSettings{}, nullptr, first.Path());
    // Taken after the first document has added its names, so any growth from here on comes from
    // the second.
    const int32_t count = catalogue->GetCount();
    FATCompoundFile b(catalogue.Get(), KindSettings{}, nullptr, second.Path());
    EXPECT_EQ(catalogue->GetCount(), count);
    EXPECT_EQ(b.GetTextValue(CustomId(*catalogue, "Project")), "Apollo");
    // The copy keeps its own values.
    const OwnedPtr<FATFile> clone = b.Clone();
    EXPECT_EQ(clone->GetTextValue(TITLE), "Quarterly Report");
    EXPECT_EQ(clone->GetStorageSize(), b.GetStorageSize());
}

TEST(FATCompoundFile, AFileThatIsNoCompoundFileStaysPlain)
{
    const TempCopy copy("README.md");
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, copy.Path());
    // Without property sets the file loses the document attributes but keeps those of the file
    // system, such as its name.
    EXPECT_FALSE(file.CanHold(TITLE));
    EXPECT_FALSE(file.Has(TITLE));
    EXPECT_TRUE(file.CanHold(FILE_NAME));
    // A storage that cannot be opened for writing is a failed impose, not a written one.
    EXPECT_FALSE(file.Impose({}));
}

TEST(FATCompoundFile, TheEmptyFormGrowsItsCustomStorage)
{
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{});
    // Ids follow on from the count, so this is the id the next new custom name will get; until
    // then nothing can be allocated under it.
    const int32_t id = catalogue->GetCount();
    EXPECT_FALSE(file.Allocate(id));
    const TempCopy copy("report.doc");
    // The reader shares the catalogue, and its three names take the ids from id to id + 2. The
    // form made earlier has to follow that growth without being rebuilt.
    FATCompoundFile reader(catalogue.Get(), KindSettings{}, nullptr, copy.Path()); // adds three custom names
    EXPECT_TRUE(file.CanHold(id + 2));
    // Being able to hold an attribute is not the same as having a place for it; Allocate makes
    // that place.
    EXPECT_FALSE(file.Has(id + 2));
    EXPECT_TRUE(file.Allocate(id + 2));
    EXPECT_TRUE(file.Has(id + 2));
    // One past the last custom id, so still unknown to the catalogue.
    EXPECT_FALSE(file.Allocate(id + 3));
}

TEST(FATCompoundFile, ImposeWritesTheChosenValues)
{
    const TempCopy copy("report.doc");
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, copy.Path());
    const int32_t project = CustomId(*catalogue, "Project");
    const int32_t budget = CustomId(*catalogue, "Budget");
    // Setting a text changes the object in memory only. What reaches the document is decided by
    // the chosen flag on the catalogue's definition, and the file on disk changes with Impose.
    ASSERT_TRUE(file.SetPropertyFromText(TITLE, "Imposed Title"));
    ASSERT_TRUE(file.SetPropertyFromText(COMPANY, "Imposed Ltd"));
    ASSERT_TRUE(file.SetPropertyFromText(project, "Gemini"));
    // The braces turn the fixed ids into int32_t, because the list needs a single element type.
    // Budget is chosen without a new value, so the value that was read has to be written back
    // unharmed.
    for (int32_t id : {int32_t{TITLE}, int32_t{COMPANY}, project, budget})
        catalogue->FindDefinition(id)->SetChosenForImpose(true);
    EXPECT_TRUE(file.Impose({}));
    EXPECT_EQ(Exiftool("Title", copy.Path()), "Imposed Title");
    EXPECT_EQ(Exiftool("Project", copy.Path()), "Gemini");
    EXPECT_EQ(Exiftool("Budget", copy.Path()), "1234.5");
    // A second object reads from disk, as the first still holds the values set above. The author
    // was not chosen and must be as before.
    FATCompoundFile again(catalogue.Get(), KindSettings{}, nullptr, copy.Path());
    EXPECT_EQ(again.GetTextValue(TITLE), "Imposed Title");
    EXPECT_EQ(again.GetTextValue(AUTHOR), "Ann Example");
}

} // namespace

namespace {

// Every stream of the file by name with its MD5, as olefile reads it.
std::map<std::string, std::string> StreamDigests(const std::string& path)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/storage/olefile_report.py";
    std::map<std::string, std::string> streams;
    // The script prints tab-separated lines of kind, name and digest; lines of another kind are
    // skipped.
    std::istringstream lines(testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(script) + " "
                                                  + testsupport::ShellQuote(path))
                                 .output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, name, digest;
        std::getline(fields, kind, '\t');
        std::getline(fields, name, '\t');
        // Without a delimiter this takes the rest of the line as the digest.
        std::getline(fields, digest);
        if (kind == "stream")
            streams[name] = digest;
    }
    return streams;
}

// Every FlashPix tag exiftool reads, "Name: value" by name.
std::map<std::string, std::string> FlashPixTags(const std::string& path)
{
    std::map<std::string, std::string> tags;
    std::istringstream lines(
        testsupport::RunTool("exiftool -a -s -FlashPix:all " + testsupport::ShellQuote(path)).output);
    // A line such as "Company    : Example Ltd" gives the key "Company", up to the first space,
    // and the value after the first ": ". If a tag is repeated, the last one stays.
    for (std::string line; std::getline(lines, line);)
        if (const auto colon = line.find(": "); colon != std::string::npos)
            tags[line.substr(0, line.find(' '))] = line.substr(colon + 2);
    return tags;
}

// The user-defined property of that name as LibreOffice reads the document (converted to flat XML).
std::string LibreOfficeUserDefined(const std::string& path, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The target is the flat XML form of a spreadsheet for .xls and of a text document for
    // anything else.
    const std::string format = path.ends_with(".xls") ? "fods" : "fodt";
    // A profile inside the copy's folder keeps the run apart from the user's own LibreOffice
    // settings, and the output lands in the same folder, to be removed with it.
    const std::string command = "cd " + testsupport::ShellQuote(folder.string())
        + " && soffice -env:UserInstallation=file://" + (folder / "profile").string() + " --headless --convert-to "
        + format + " --outdir out " + testsupport::ShellQuote(path) + " >/dev/null 2>&1";
    // A failed conversion and a missing property give different marks, so a failing comparison
    // tells which it was.
    if (testsupport::RunTool(command).exitCode != 0)
        return "<soffice failed>";
    std::ifstream in(folder / "out" / (std::filesystem::path(path).stem().string() + "." + format));
    const std::string xml((std::istreambuf_iterator<char>(in)), {});
    // The bracket right after the name means that only an element without further attributes is
    // found.
    const std::string open = "<meta:user-defined meta:name=\"" + name + "\">";
    const auto start = xml.find(open);
    if (start == std::string::npos)
        return "<none>";
    const auto end = xml.find("</meta:user-defined>", start);
    return xml.substr(start + open.size(), end - start - open.size());
}

} // namespace

// LibreOffice keeps Company, Manager and Category only as user-defined properties, which feed the
// fixed attributes when read: the impose writes them there, so every reader sees the new value.
TEST(FATCompoundFile, ImposeWritesAFixedAttributeWhereTheReadingFoundIt)
{
    for (const char* fixture : {"fixed-names.doc", "fixed-names.xls"}) {
        SCOPED_TRACE(fixture);
        const TempCopy copy(fixture);
        // Both snapshots read the file on disk, so they have to be taken before the impose.
        auto streamsBefore = StreamDigests(copy.Path());
        auto tagsBefore = FlashPixTags(copy.Path());
        auto catalogue = NewTemplate();
        FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, copy.Path());
        ASSERT_EQ(file.GetTextValue(COMPANY), "Example Ltd");
        ASSERT_EQ(file.GetTextValue(CATEGORY), "Reports");
        ASSERT_TRUE(file.SetPropertyFromText(COMPANY, "Imposed Ltd"));
        ASSERT_TRUE(file.SetPropertyFromText(MANAGER, "Dana Lead"));
        for (int32_t id : {int32_t{COMPANY}, int32_t{MANAGER}})
            catalogue->FindDefinition(id)->SetChosenForImpose(true);
        EXPECT_TRUE(file.Impose({}));

        FATCompoundFile again(NewTemplate().Get(), KindSettings{}, nullptr, copy.Path());
        EXPECT_EQ(again.GetTextValue(COMPANY), "Imposed Ltd");
        EXPECT_EQ(again.GetTextValue(MANAGER), "Dana Lead");
        EXPECT_EQ(again.GetTextValue(CATEGORY), "Reports");
        auto tagsAfter = FlashPixTags(copy.Path());
        EXPECT_EQ(tagsAfter["Company"], "Imposed Ltd");
        EXPECT_EQ(tagsAfter["Manager"], "Dana Lead");
        // LibreOffice is the third independent reader, after the model's own reading and exiftool.
        EXPECT_EQ(LibreOfficeUserDefined(copy.Path(), "Company"), "Imposed Ltd");
        // Nothing else changed: no property appeared, and the streams outside the user-defined set
        // (which lives in the document-summary stream) are as they were.
        for (const char* changed : {"Company", "Manager"}) {
            tagsBefore.erase(changed);
            tagsAfter.erase(changed);
        }
        EXPECT_EQ(tagsAfter, tagsBefore);
        auto streamsAfter = StreamDigests(copy.Path());
        // The name begins with a backslash, x05 spelled out as the script prints it, not with the
        // control byte itself.
        streamsBefore.erase("\\x05DocumentSummaryInformation");
        streamsAfter.erase("\\x05DocumentSummaryInformation");
        EXPECT_EQ(streamsAfter, streamsBefore);
    }
}

// A file with a document extension that is no compound file costs one short read and never reaches
// the storage layer; a real one is still read as a document.
TEST(FATCompoundFile, OnlyAFileWithTheSignatureReachesTheStorageLayer)
{
    const TempCopy fake("README.md");
    const TempCopy real("report.doc");
    auto catalogue = NewTemplate();
    // Swaps the process-wide read opener for a counting one while a single file is constructed,
    // and returns the number of opens with the title found. With failing set, the opener gives no
    // source, as for a file that cannot be opened.
    const auto countOpens = [&](const std::string& path, bool failing) {
        int opens = 0;
        const platform::fs::ReadOpener previous = platform::fs::ReplaceReadOpener([&](const std::string& opened) {
            ++opens;
            return failing
                ? std::unique_ptr<platform::fs::ByteSource>()
                : std::unique_ptr<platform::fs::ByteSource>(std::make_unique<testsupport::WholeFileSource>(opened));
        });
        FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, path);
        // The earlier opener must be back before this lambda returns, because the counting one
        // refers to the local counter.
        platform::fs::ReplaceReadOpener(previous);
        return std::pair(opens, file.GetValue(TITLE) ? std::string(file.GetTextValue(TITLE)) : "<none>");
    };
    // One open for the look at the signature, and no title, as the file is no compound document.
    EXPECT_EQ(countOpens(fake.Path(), false), std::pair(1, std::string("<none>")));
    // The count stays at one although the document is read in full, so the storage layer does not
    // go through this opener.
    EXPECT_EQ(countOpens(real.Path(), false), std::pair(1, std::string("Quarterly Report")));
    // A look that fails leaves the decision to the storage layer, as before.
    EXPECT_EQ(countOpens(real.Path(), true), std::pair(1, std::string("Quarterly Report")));
}
