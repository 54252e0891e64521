#include "AnchorFixture.h"

#include "settings/Parser.h"
#include "settings/SetupFile.h"
#include "settings/setup/SetupSchema.h"

#include <algorithm>
#include <fstream>
#include <set>

using namespace std::string_literals;

class ParserTest : public AnchorTest {
protected:
    void SetUp() override
    {
        AnchorTest::SetUp();
        anchor = MakeAnchor();
        ui.Clear();
    }
    int32_t Apply(const std::string& text)
    {
        Parser parser(*anchor);
        parser.ReadText(text);
        return parser.Dispatch();
    }
};

TEST_F(ParserTest, TablesHoldEightyNineDistinctTags)
{
    std::set<std::string_view> tags;
    std::set<int32_t> positions;
    for (const SetupEntry& entry : SetupSchema()) {
        EXPECT_TRUE(tags.insert(entry.Tag).second) << entry.Tag;
        EXPECT_LE(entry.Tag.size(), SetupLine::MaxTagLength);
        // Two rows at one place would leave their order to the tables' order.
        if (entry.Position != 0) {
            EXPECT_TRUE(positions.insert(entry.Position).second) << entry.Tag;
        }
    }
    EXPECT_EQ(tags.size(), 89u);
}

TEST_F(ParserTest, RejectedEntriesAreSkippedAloneWithOneReport)
{
    EXPECT_EQ(Apply("$INSPECTION_ID=3;\n$TRAVERSAL_MODE=simple;\n$INSPECTION_ID=99999999999;\n"
                    "$OL_DISPLAY_LENGTH=77;\n$ROOT_FOLDER=/no/such;\n$INSPECTION_ID=9;\n"),
              0);
    // The huge number is refused, not cut to a limit, and every later entry is still taken.
    EXPECT_EQ(anchor->Inspection.InspectionId, 9);
    EXPECT_EQ(anchor->Inspection.TraversalMode, 2);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 77);
    EXPECT_EQ(ui.TextsOf("error"),
              std::vector<std::string>{"These settings could not be read and were left at their defaults:\n"
                                       "$TRAVERSAL_MODE=simple\n$INSPECTION_ID=99999999999\n$ROOT_FOLDER=/no/such\n"});
    ASSERT_FALSE(ui.Shown().empty());
    EXPECT_EQ(ui.Shown().back().caption, "Parser");
}

// A value outside what its entry can hold, and an entry of no known tag, are refused alone: the
// entry is named and every setting keeps its value.
TEST_F(ParserTest, EveryValueOutsideItsFormIsRefusedAndNamed)
{
    const char* const refused[] = {
        "$EXECUTION_MODE=FAST",
        "$ACCESS_RIGHT=append",
        "$DB_VIEW_OPT=MAYBE",
        "$SHOW_PARAM_SHEET=on",
        "$EXTRACT_PDF=1",
        "$ROOT_FOLDER=/no/such",
        "$ROOT_FOLDER=.",
        "$EXTRACT_MD5=7",
        "$ALL_FILE_CHECKED=YES",
        "$OL_DISPLAY_LENGTH=-5",
        "$SZ_MIN_FILTER_KB=-1",
        "$PRN_FIELDS_COUNT=-2",
        "$INSPECTION_ID=abc",
        "$MAIL_DOWNLOAD_OPT=yes",
        "$OUTLOOK_SHOWINFO=1",
        "$LOCATION_OPT=NOWHERE",
        "$DEBUG=MAYBE",
        "$OUTLOOK_TRAVERSAL_MODE=DEEP",
        "$DT_FIL_CREA_TYPE=SOON",
        "$EXPORT_FIELD=99999",
        "$XML_FONT_COLOR=Arial",
        "$HDR_BK_COLOR_XML=5",
        "$FONT_INFO=1,2,3",
        "$PRN_SETTINGS=Name*20",
        "$ADD_EXT=",
        "$traversal_mode=SIMPLE",
    };
    const std::string before = anchor->BuildSetupText();
    for (const char* entry : refused) {
        SCOPED_TRACE(entry);
        ui.Clear();
        EXPECT_EQ(Apply(entry + ";\n"s), 0);
        EXPECT_EQ(anchor->BuildSetupText(), before);
        EXPECT_EQ(ui.TextsOf("error").back(),
                  "These settings could not be read and were left at their defaults:\n"s + entry + "\n");
    }

    ui.Clear();
    EXPECT_EQ(Apply("$OUTLOOK_SHOWTIP=false;\n$OUTLOOK_SHOWINFO=false;\n$MAIL_DOWNLOAD_OPT=TRUE;\n"
                    "$DB_LINK_OPT=x;\n$INSPECTION_ID=12abc;\n$OL_DISPLAY_LENGTH=0;\n"),
              1);
    EXPECT_FALSE(anchor->Mail.OutlookShowTip);
    EXPECT_FALSE(anchor->Mail.OutlookShowInfo);
    EXPECT_TRUE(anchor->Mail.MailDownload);
    EXPECT_EQ(anchor->Inspection.InspectionId, 12);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 0);
    EXPECT_TRUE(ui.TextsOf("error").empty());
}

TEST_F(ParserTest, ReportsThatDoNotStopTheDispatch)
{
    EXPECT_EQ(Apply("$OUTLOOK_SHOWTIP=perhaps;\n$HOME_FOLDER=" + Folder("Work")
                    + ";\n$FL_FILTER_OPT=7;\n$INSPECTION_ID=4;\n"),
              0);
    // Without its trailing separator the value loses its last character in the existence test.
    EXPECT_EQ(anchor->Folders.HomeFolder, Folder("Home") + "/");
    EXPECT_EQ(anchor->PreFilter.FileNameFilterMode, 0);
    EXPECT_EQ(anchor->Inspection.InspectionId, 4);
    EXPECT_EQ(ui.TextsOf("error"),
              (std::vector<std::string>{"Wrong OutlookShowTip option", "Invalid HOME folder",
                                        "Invalid File Name Filter Option",
                                        "These settings could not be read and were left at their defaults:\n"
                                        "$OUTLOOK_SHOWTIP=perhaps\n$HOME_FOLDER="
                                            + Folder("Work") + "\n$FL_FILTER_OPT=7\n"}));
}

// A folder whose name without its last character exists ("/home2" beside "/home"), or a file, is
// no folder of the user's: taking it would write a Home folder that the next start refuses.
TEST_F(ParserTest, AFolderTagKeepsOnlyAFolderThatExists)
{
    const std::string before = anchor->Folders.HomeFolder;
    std::ofstream(Folder("Work") + "/a.txt") << "a file";
    EXPECT_EQ(Apply("$HOME_FOLDER=" + Folder("Work") + "2;\n$HOME_FOLDER=" + Folder("Work") + "/a.txt/;\n"), 0);
    EXPECT_EQ(anchor->Folders.HomeFolder, before);
    const std::vector<std::string> errors = ui.TextsOf("error");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Invalid HOME folder");
    EXPECT_EQ(errors[1], "Invalid HOME folder");
    EXPECT_EQ(Apply("$HOME_FOLDER=" + Folder("Work") + "/;\n"), 1);
    EXPECT_EQ(anchor->Folders.HomeFolder, Folder("Work") + "/");
    // The root, as the setup file holds it.
    EXPECT_EQ(Apply("$WORK_FOLDER=/;\n"), 1);
    EXPECT_EQ(anchor->Folders.WorkFolder, "/");
    EXPECT_EQ(ui.TextsOf("error").size(), 3u);
}

// What an exit writes of a font reads back the same at the next start, whatever number it held.
TEST_F(ParserTest, AFontsColourIsWrittenAsItWasRead)
{
    for (const char* colour : {"-256", "255", "16777215", "-1"}) {
        SCOPED_TRACE(colour);
        Apply("$WORD_FONT_COLOR=Arial#"s + colour + "#100;\n");
        const std::string written = anchor->BuildSetupText();
        EXPECT_NE(written.find("$WORD_FONT_COLOR=Arial#"s + colour + "#100;"), std::string::npos);
        Apply(written);
        EXPECT_EQ(anchor->BuildSetupText(), written);
    }
}

TEST_F(ParserTest, EntriesAreSplitAsTheWriterWritesThem)
{
    Parser parser(*anchor);
    parser.ReadText("$ROOT_FOLDER=" + temp.Path() + ";trailing text\n BLANK=x;\n$A=1;\n$B=2"s);
    ASSERT_EQ(parser.Lines().size(), 3u);
    EXPECT_EQ(parser.Lines()[0].Value, temp.Path());
    EXPECT_EQ(parser.Lines()[1].Tag, " BLANK");
    EXPECT_EQ(parser.Lines()[2].Tag, "$A");

    // The text ends at its terminator, and nothing past the given length is read.
    Parser bounded(*anchor);
    bounded.ReadText(std::string_view("$A=1;\n$B=2;\n", 8));
    EXPECT_EQ(bounded.Lines().size(), 1u);
    Parser terminated(*anchor);
    terminated.ReadText("$A=1;\n\0$B=2;\n"s);
    EXPECT_EQ(terminated.Lines().size(), 1u);

    EXPECT_EQ(Apply("$CUST_HEADER=a;b;\n"), 1);
    EXPECT_EQ(anchor->XmlExport.CustomHeader, "a");
}

// Damage of one byte (a NUL, a lost ';', '=' or line feed, a changed tag) or a text cut at its start
// spoils only the entries it touches, and each of them is named once.
TEST_F(ParserTest, DamageSpoilsOnlyTheEntriesItTouchesAndNamesThem)
{
    const std::string root = "$ROOT_FOLDER=" + temp.Path() + ";\n";
    const std::string rest = "$EXTRACT_MD5=ON;\n$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=42;\n";
    struct Case {
        std::string text;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {root + "$EXTRACT_MD5=O\0N;\n$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=42;\n\0"s, {"$EXTRACT_MD5=O?N"}},
        {root + "$EXTRACT_MD5=ONx\n$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=42;\n", {"$EXTRACT_MD5=ONx"}},
        {root + "$EXTRACT_MD5-ON;\n$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=42;\n", {"$EXTRACT_MD5-ON;"}},
        {root + "$EXTRACT_MD5=ON;x$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=42;\n", {"x$OL_DISPLAY_LENGTH=321;"}},
        {root + "$EXTRACT_MD4=ON;\n$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=42;\n", {"$EXTRACT_MD4=ON"}},
        {root + "$EXTRACT_MD5=ON;\n$OL_DISPLAY_LENGTH=321;\n$INSPECTION_ID=4", {"$INSPECTION_ID=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ShownSetupText(c.text));
        Apply("$EXTRACT_MD5=OFF;\n$OL_DISPLAY_LENGTH=48;\n$INSPECTION_ID=0;\n");
        Parser parser(*anchor);
        parser.ReadText(c.text);
        EXPECT_FALSE(parser.Dispatch());
        EXPECT_EQ(parser.Unused(), c.named);
        // Every entry the damage did not touch is read.
        const std::string written = anchor->BuildSetupText();
        for (const char* entry : {"$EXTRACT_MD5=ON;", "$OL_DISPLAY_LENGTH=321;", "$INSPECTION_ID=42;"}) {
            const bool touched = std::any_of(c.named.begin(), c.named.end(), [&](const std::string& named) {
                return named.find(std::string(entry).substr(0, 8)) != std::string::npos;
            });
            EXPECT_EQ(written.find(entry) != std::string::npos, !touched) << entry;
        }
    }

    // Cut at its start (the stored form keeps the text from its end), a text has lost whole entries
    // too: those the program always writes are named with the cut one.
    Parser cut(*anchor);
    cut.ReadText((root + rest).substr(5));
    EXPECT_FALSE(cut.Dispatch());
    const std::vector<std::string>& named = cut.Unused();
    EXPECT_EQ(named.front(), (root + rest).substr(5, root.size() - 7));
    EXPECT_NE(std::find(named.begin(), named.end(), "$HOME_FOLDER (not in the file)"), named.end());
    EXPECT_EQ(std::find(named.begin(), named.end(), "$INSPECTION_ID (not in the file)"), named.end());
    EXPECT_EQ(anchor->Inspection.InspectionId, 42);
}

TEST_F(ParserTest, EveryEntryIsReadHoweverManyThereAre)
{
    std::string text;
    for (int i = 1; i <= 1030; ++i)
        text += "$INSPECTION_ID=" + std::to_string(i) + ";\n";
    Parser parser(*anchor);
    parser.ReadText(text);
    EXPECT_EQ(parser.Lines().size(), 1030u);
    parser.Dispatch();
    EXPECT_EQ(anchor->Inspection.InspectionId, 1030);
}

TEST_F(ParserTest, TheExtensionAfterTheLastRoomIsSkippedAlone)
{
    anchor->Inspection.ChosenExtensions.Extensions.assign(1023, ".x");
    EXPECT_EQ(Apply("$FILE_EXT=.last;\n$FILE_EXT=.over;\n$INSPECTION_ID=8;\n"), 0);
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions.size(), 1024u);
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions.back(), ".last");
    EXPECT_EQ(anchor->Inspection.InspectionId, 8);
}

TEST_F(ParserTest, SettingsFilesReachOnlyTheProgramsOwnFolders)
{
    // Help opens only a file inside Home's Help folder.
    EXPECT_EQ(Apply("$HELP_FILE=../../etc/passwd;\n"), 0);
    EXPECT_EQ(anchor->Folders.HelpPath, Folder("Home") + "/Help/Quiddex.hlp");
    EXPECT_EQ(Apply("$HELP_FILE=Manual.htm;\n"), 1);
    EXPECT_EQ(anchor->Folders.HelpPath, Folder("Home") + "/Help/Manual.htm");

    // The debug report stays in Home's Debug folder, which only a valid name creates.
    EXPECT_EQ(Apply("$DEBUG_FILE=../outside.txt;\n"), 0);
    EXPECT_FALSE(std::filesystem::exists(Folder("Home") + "/Debug"));
    EXPECT_EQ(Apply("$DEBUG_FILE=Report.txt;\n"), 1);
    EXPECT_EQ(anchor->Folders.DebugPath, Folder("Home") + "/Debug/Report.txt");
    EXPECT_TRUE(std::filesystem::is_directory(Folder("Home") + "/Debug"));

    // The export workbook is tested (and so opened) only inside Work or Home.
    std::ofstream(temp.File("outside.xlsx")) << "x";
    EXPECT_EQ(Apply("$EXPORT_FILE=" + temp.File("outside.xlsx") + ";\n"), 0);
    EXPECT_EQ(Apply("$EXPORT_FILE=" + Folder("Work") + "/../outside.xlsx;\n"), 0);
    EXPECT_FALSE(anchor->Folders.UserExportFile.has_value());
    EXPECT_EQ(Apply("$EXPORT_FILE=Book.xlsx;\n"), 1);
    EXPECT_EQ(anchor->Folders.UserExportFile, Folder("Work") + "/Book.xlsx");
    EXPECT_EQ(Apply("$EXPORT_FILE=" + Folder("Home") + "/Export/Book.xlsx;\n"), 0); // no such folder
}

TEST_F(ParserTest, ExportWorkbookInUseOrReadOnlyIsRejected)
{
    const std::string book = Folder("Work") + "/Book.xlsx";
    std::ofstream(book) << "x";
    {
        std::ifstream holder(book);
        EXPECT_EQ(Apply("$EXPORT_FILE=Book.xlsx;\n"), 0);
    }
    std::filesystem::permissions(book, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_EQ(Apply("$EXPORT_FILE=Book.xlsx;\n"), 0);
    EXPECT_FALSE(anchor->Folders.UserExportFile.has_value());
}

TEST_F(ParserTest, LoadOfAMissingOrUnreadableFileGivesZero)
{
    Parser parser(*anchor);
    EXPECT_EQ(parser.Load(temp.File("none.isf")), 0);
    std::ofstream(temp.File("odd.isf")) << "\x04\x20\x01";
    EXPECT_EQ(parser.Load(temp.File("odd.isf")), 1);
    EXPECT_TRUE(parser.Lines().empty());
}

TEST_F(ParserTest, ConstructionClearsTheDumpSwitch)
{
    anchor->SetupDump = true;
    Parser parser(*anchor);
    EXPECT_FALSE(anchor->SetupDump);
}
