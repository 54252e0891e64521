// The cases of the export text files beside the golden files: rows and field lists of one object
// by form, a reader's view of the data file, and the files that can't be written.
#include "export/ExportAnchor.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/frame/ExportColumns.h"
#include "export/frame/ExportFieldLists.h"
#include "export/ExportRowWalk.h"
#include "export/frame/ExportRows.h"
#include "export/frame/ExportTextFiles.h"
#include "export/xml/XmlExporter.h"
#include "shared/log/Exception.h"
#include "support/ScratchFolder.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Stands for the custom attribute in a selection.
constexpr int32_t CustomColumn = -2;

class TextFilesTest : public ExportAnchorTest {
protected:
    void SetUp() override
    {
        ExportAnchorTest::SetUp();
        NewObject();
    }

    // Gives each case a fresh object, because the Prepare steps change or reset its slots.
    void NewObject()
    {
        object = CreateEmptyFileAttributes(5, catalogue.Get(), testsupport::AnchorKindSettings());
        object->SetPropertyFromText(FILE_NAME, "a");
        object->SetPropertyFromText(FILE_TYPE, "T");
        object->SetPropertyFromText(FILE_LOCATION, "/a");
        object->SetPropertyFromText(FILE_SIZE, "5");
        object->SetPropertyFromText(customId, "c");
    }

    // Writes one row into memory instead of a file. The buffer and its size are only final once
    // the stream is closed, so the text is copied after fclose. The buffer then belongs to the
    // caller and has to be freed.
    std::string Row(const ExportRowForm& form)
    {
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* memory = ::open_memstream(&data, &size);
        object->SetAtRecordStart(true);
        WriteExportRow(*object, *catalogue, form, memory);
        std::fclose(memory);
        std::string text(data, size);
        std::free(data);
        return text;
    }

    OwnedPtr<FATFile> object;
};

} // namespace

TEST_F(TextFilesTest, RowsOfOneObjectByForm)
{
    struct Case {
        const char* What;
        std::vector<int32_t> Selected;
        ExportRowForm Form;
        std::function<void(FATFile&)> Prepare;
        std::string Expected;
    };
    const auto none = [](FATFile&) {};
    // The id is captured by value, because the returned function runs long after this call has
    // ended.
    const auto drop = [](int32_t id) { return [id](FATFile& f) { f.GetSlot(id).Reset(); }; };
    // The selected columns stand between the first two cells and the type, location and last text
    // cell, so FILE_TYPE appears twice when it is selected. XML rows end with one more cell, and
    // its "5" stays when FILE_SIZE is dropped, so it does not come from that slot. A missing size
    // is "-1" for Access and a blank for XML. Quotes inside a text are doubled. CR LF becomes two
    // blanks for Access, but a CR and one blank for XML.
    const Case cases[] = {
        {"no selected attributes: five cells", {}, AccessRowForm(), none, "\"7\"\t\" \"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"no INSPECTION_ID", {}, AccessRowForm(), drop(INSPECTION_ID), "\"-1\"\t\" \"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"FILE_SIZE missing, Access",
         {FILE_SIZE},
         AccessRowForm(),
         drop(FILE_SIZE),
         "\"7\"\t\" \"\t\"-1\"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"FILE_SIZE missing, XML",
         {FILE_SIZE},
         XmlRowForm(true),
         drop(FILE_SIZE),
         "\"7\"\t\" \"\t\" \"\t\"T\"\t\"/a\"\t\" \"\t\"5\"\n"},
        {"FILE_TYPE twice", {FILE_TYPE}, AccessRowForm(), none, "\"7\"\t\" \"\t\"T\"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"show files off: the custom attribute goes, FILE_NAME stays",
         {FILE_NAME, CustomColumn},
         DynamicViewRowForm(false),
         none,
         "\"7\"\t\" \"\t\"a\"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"show files on keeps it",
         {FILE_NAME, CustomColumn},
         DynamicViewRowForm(true),
         none,
         "\"7\"\t\" \"\t\"a\"\t\"c\"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"line ends of a text become blanks in the database rows; a TAB stays inside its quotes",
         {FILE_NAME},
         AccessRowForm(),
         [](FATFile& f) { f.SetPropertyFromText(FILE_NAME, "x\r\ny\t\"z\""); },
         "\"7\"\t\" \"\t\"x  y\t\"\"z\"\"\"\t\"T\"\t\"/a\"\t\" \"\n"},
        {"the XML rows blank an LF and keep a CR",
         {FILE_NAME},
         XmlRowForm(true),
         [](FATFile& f) { f.SetPropertyFromText(FILE_NAME, "x\r\ny\t\"z\""); },
         "\"7\"\t\" \"\t\"x\r y\t\"\"z\"\"\"\t\"T\"\t\"/a\"\t\" \"\t\"5\"\n"},
    };
    for (const Case& c : cases) {
        NewObject();
        catalogue->ClearSelected();
        // The custom attribute's id is a fixture member, so the table holds a placeholder that is
        // replaced here.
        for (const int32_t id : c.Selected)
            catalogue->AppendSelected(id == CustomColumn ? customId : id);
        c.Prepare(*object);
        EXPECT_EQ(Row(c.Form), c.Expected) << c.What;
    }
}

TEST_F(TextFilesTest, FieldListsWithoutSelectedAttributesAndWithWideColumns)
{
    Select({});
    // The widths are read from the catalogue, so the expected text follows the definitions and
    // checks the format rather than fixed numbers.
    const uint32_t idWidth = catalogue->FindDefinition(INSPECTION_ID)->GetMaxValueWidth();
    const uint32_t tagWidth = catalogue->FindDefinition(INDEX_TAG)->GetMaxValueWidth();
    const std::string idItem = "\"INSPECTION_ID(" + FourDigitWidth(idWidth) + ")\"";
    // With nothing selected, the comma list keeps the comma after INDEX_TAG before the line end,
    // and the tab list closes with an empty line.
    EXPECT_EQ(CommaFieldListText(*catalogue), idItem + ",\"INDEX_TAG(" + FourDigitWidth(tagWidth) + ")\",\n");
    EXPECT_EQ(TabFieldListText(*catalogue, true),
              "\"INSPECTION_ID\"\t\"Inspection Id\"\t\"9\"\t\"" + FourDigitWidth(idWidth)
                  + "\"\n"
                    "\"INDEX_TAG\"\t\"Index Tag\"\t\"9\"\t\""
                  + FourDigitWidth(tagWidth) + "\"\n\n");

    Select({FILE_NAME});
    // Six digits are more than the four of the usual form; the width must be written in full and
    // not cut.
    catalogue->FindDefinition(FILE_NAME)->WidenMaxValueWidth(123456);
    EXPECT_NE(CommaFieldListText(*catalogue).find(",\"FILE_NAME(123456)\"\n"), std::string::npos);
    EXPECT_NE(TabFieldListText(*catalogue, false).find("\"FILE_NAME\"\t\"File Name\"\t\"9\"\t\"123456\"\n"),
              std::string::npos);
}

TEST_F(TextFilesTest, ACsvReaderGetsTheCellsBack)
{
    BuildResult();
    Select({FILE_NAME, FILE_TYPE, FILE_SIZE, customId, IS_READONLY});
    anchor->XmlExport.ShowFilesInXml = true;
    XmlExporter exporter(document, TheExportSettings());
    WriteExportDataFile(anchor->Folders, [&](std::FILE* stream) {
        ExportRowWalk(
            document.Root(), [&](FATFile& attributes) { exporter.WriteRow(attributes, stream); }, false)
            .Run();
    });
    // Python's csv module serves as an independent reader. newline='' leaves line ends inside
    // quoted cells to that reader. Each row is printed as its cell count and its cells joined by
    // "|".
    const std::string cells =
        CommandOutput("/usr/bin/python3 -c \"import csv, sys\n"
                      "for row in csv.reader(open(sys.argv[1], encoding='utf-8', newline=''), delimiter='\\t'):\n"
                      "    print(len(row), '|'.join(row))\" "
                      + ShellQuoted(anchor->Folders.ExportDataPath));
    // Eleven cells: the id and tag, the five selected columns, then type, location, a text cell
    // and the extra XML cell. The literal is split after \x9C because the following "be" are hex
    // digits and would be read as part of the escape.
    EXPECT_NE(cells.find("11 7|0.0|say \"hi\"\tand more \xC3\x9C"
                         "ber.txt| |3| |1| |/data/odd.txt|"),
              std::string::npos)
        << cells;
    EXPECT_NE(cells.find("11 7|0.1|report.doc|Microsoft Word Document|20480|v\"2\", final|"), std::string::npos)
        << cells;
    // One line end per row: a cell that broke its row in two, or kept an LF, would raise the count
    // above 7.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '\n'), 7);
}

TEST_F(TextFilesTest, ExportFolderThatCannotBeOpened)
{
    BuildResult();
    // An ordinary file in the folder's place makes every open below it fail, whatever rights the
    // test runs with. Taking away write permission would not stop root.
    std::filesystem::remove_all(temp.File("Home/Export"));
    std::ofstream(temp.File("Home/Export")) << "a file in the folder's place";
    // Stays false if the callback is never called; no rows may be produced when there is no file
    // to take them.
    bool walked = false;
    try {
        WriteExportDataFile(anchor->Folders, [&](std::FILE*) { walked = true; });
        FAIL() << "no exception";
    } catch (const Exception& exception) {
        // The message for the data file has no path, while the one for the field list below names
        // its file.
        EXPECT_EQ(exception.Message(), "Cannot create Export File");
    }
    EXPECT_FALSE(walked);
    try {
        WriteFieldListFile(anchor->Folders, "x\n");
        FAIL() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.Message(), "Cannot create Export File " + ExportFile("ExportFieldList.txt"));
    }
    EXPECT_THROW(WriteExportParametersFile(TheExportSettings(), document, CommaSeparator), Exception);
}

// The last export's data file is replaced by a new one, not truncated and written again (which
// ext4 sends to the disk at once when it is closed): a second name of the old file keeps the old
// rows, and nothing of them is left in the new one.
TEST_F(TextFilesTest, TheLastDataFileIsReplacedByANewOne)
{
    // Much longer than the six bytes written later, so any leftover of the old rows would be seen.
    const std::string old(100000, 'o');
    std::ofstream(anchor->Folders.ExportDataPath) << old;
    const std::string kept = anchor->Folders.ExportDataPath + ".kept";
    // A hard link shares the file itself and not just its name. Writing into the old file in place
    // would therefore change the text read through this second name.
    ASSERT_EQ(::link(anchor->Folders.ExportDataPath.c_str(), kept.c_str()), 0);
    WriteExportDataFile(anchor->Folders, [&](std::FILE* stream) { std::fputs("\"new\"\n", stream); });
    EXPECT_EQ(testsupport::ReadFile(anchor->Folders.ExportDataPath), "\"new\"\n");
    EXPECT_EQ(testsupport::ReadFile(kept), old);
}

TEST_F(TextFilesTest, WalkThatThrowsLeavesTheFileClosed)
{
    EXPECT_THROW(WriteExportDataFile(anchor->Folders,
                                     [&](std::FILE* stream) {
                                         // These few bytes fit in the stream's buffer, so they
                                         // reach the file when it is closed on the way out of the
                                         // exception.
                                         std::fputs("\"partial\"", stream);
                                         throw Exception("Buffer Over / Under Flow", ExceptionSeverity::Fatal,
                                                         "FileAttributes", 822);
                                     }),
                 Exception);
    EXPECT_EQ(testsupport::ReadFile(anchor->Folders.ExportDataPath), "\"partial\""); // flushed by the close
}

// The file-size limit makes every write past it fail; the signal that would end the process is
// ignored for the test, so the writes report EFBIG instead.
TEST_F(TextFilesTest, WritesCutShortFailTheExport)
{
    struct ScopedFileSizeLimit {
        // The signal is ignored before the limit is lowered, so no write can meet the limit while
        // the signal would still end the process. Only the soft limit changes; the hard limit
        // stays, which lets the destructor raise the soft one again without special rights.
        explicit ScopedFileSizeLimit(rlim_t bytes)
        {
            previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &previous);
            rlimit limit = previous;
            limit.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The reverse order for the same reason: the old limit returns first, then the old
        // handler.
        ~ScopedFileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previousHandler);
        }
        rlimit previous{};
        void (*previousHandler)(int);
    };
    // 65536 bytes against a limit of 1000, so both writers are certain to be cut short.
    const std::string big(64 * 1024, 'x');
    // The messages are carried out of the block and compared after the limit is gone, so that the
    // test's own output, which may go to a file, is not cut by it.
    std::string dataError, listError;
    {
        // It has to be a named object: an unnamed temporary would be destroyed at once and lift
        // the limit before the writes.
        const ScopedFileSizeLimit limit(1000);
        try {
            WriteExportDataFile(anchor->Folders, [&](std::FILE* stream) { std::fputs(big.c_str(), stream); });
        } catch (const Exception& exception) {
            dataError = exception.Message();
        }
        try {
            WriteFieldListFile(anchor->Folders, big);
        } catch (const Exception& exception) {
            listError = exception.Message();
        }
    }
    // Opening works here and writing fails, so the text says "write" instead of "create", and both
    // messages name the file.
    EXPECT_EQ(dataError, "Cannot write Export File " + anchor->Folders.ExportDataPath);
    EXPECT_EQ(listError, "Cannot write Export File " + ExportFile("ExportFieldList.txt"));
}
