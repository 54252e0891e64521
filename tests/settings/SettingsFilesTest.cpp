// Settings files of the user's choice, the filter reset, the settings sheet's mapping and the
// About box, over an Anchor with scripted dialogs.
#include "AnchorFixture.h"

#include "settings/Parser.h"
#include "settings/SettingsDialogs.h"
#include "settings/SetupFile.h"
#include "model/exportfields/ExportMaster.h"
#include "model/attributes/PropertyIds.h"
#include "shared/log/Exception.h"
#include "support/RunTool.h"

#include <sys/stat.h>

#include <functional>

using namespace std::string_literals;

namespace {

// Plays the user in every settings dialog. While an object lives it is the installed
// SettingsDialogs: the tests set its fields beforehand, the anchor's calls read them, and the
// folder and owner it was handed are kept for checking.
class ScriptedSettingsDialogs : public SettingsDialogs {
public:
    // SetSettingsDialogs returns the one it replaces, which the destructor puts back. previous_ is
    // declared last, so the other members are ready before this object is installed.
    ScriptedSettingsDialogs() : previous_(SetSettingsDialogs(this)) {}
    ~ScriptedSettingsDialogs() override { SetSettingsDialogs(previous_); }

    std::optional<std::string> ChooseSaveFile(std::string_view folder, WindowHandle owner) override
    {
        return Take(folder, owner);
    }
    std::optional<std::string> ChooseLoadFile(std::string_view folder, WindowHandle owner) override
    {
        return Take(folder, owner);
    }
    int RunSettingsSheet(WindowHandle, FilesFoldersRecord& files, OutlookMailsRecord& mails) override
    {
        // Without a script the sheet ends with 0, the result that makes the anchor drop the edits.
        return sheet ? sheet(files, mails) : 0;
    }
    int RunAboutDialog(WindowHandle) override { return 1; }

    // Empty stands for a cancelled file dialog. The value is not used up, so it answers every
    // later call until a test changes it.
    std::optional<std::string> answer;
    std::string shownFolder;
    WindowHandle shownOwner = nullptr;
    // Gets the anchor's own records by reference, so a script can both look at what the sheet
    // would show and edit it as a user would. Its return value is the sheet's result.
    std::function<int(FilesFoldersRecord&, OutlookMailsRecord&)> sheet;

private:
    std::optional<std::string> Take(std::string_view folder, WindowHandle owner)
    {
        // The view is copied into a string, because the test reads it after the call has ended.
        shownFolder = folder;
        shownOwner = owner;
        return answer;
    }
    SettingsDialogs* previous_;
};

// Gives the plain text of a scrambled settings file by running a separate Python script, so the
// written bytes are not checked with the program's own reader. Both paths are quoted because they
// pass through a shell.
std::string Decoded(const std::string& path)
{
    return testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(QDX_SETTINGS_DECODER) + " "
                                + testsupport::ShellQuote(path))
        .output;
}

// Returns the message of the Exception that run throws, or an empty string if it throws none.
// Other exception types pass through and fail the test.
std::string FailureOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

// Only its address matters: a non-null owner handle that the tests can recognise when the dialog
// receives it.
int Owner = 0;

} // namespace

// Puts the scripted dialogs in place around an anchor. They are a member, so they are installed
// before SetUp makes the anchor and removed before the base fixture is destroyed.
class SettingsFilesTest : public AnchorTest {
protected:
    void SetUp() override
    {
        AnchorTest::SetUp();
        anchor = MakeAnchor();
    }
    // A settings file holding exactly the text.
    std::string SettingsFile(const std::string& name, const std::string& text)
    {
        const std::string path = Folder("Work/" + name);
        // The added NUL is the terminator at which the parser stops reading the text.
        ScrambleSetupText(text + '\0', path, false);
        return path;
    }
    // Moves every value that ExpectFiltersOff checks away from its reset state. The extension list
    // is replaced, not extended, so it holds two entries however often this runs. The two
    // traversal modes are no filters: they show how far a reset reached.
    void TurnFiltersOn()
    {
        anchor->Inspection.ChosenExtensions.Extensions = {"pdf", "doc"};
        anchor->Inspection.AllFilesChecked = false;
        anchor->PreFilter.FileNameFilters.Append("draft");
        anchor->PreFilter.FileNameFilterMode = NameFilterInclude;
        anchor->PreFilter.FolderNameFilters.Append("old");
        anchor->PreFilter.FolderNameFilterMode = NameFilterExclude;
        anchor->PreFilter.CreationDateFilterOn = anchor->PreFilter.ModifyDateFilterOn = true;
        anchor->PreFilter.CreationDateFilterType = anchor->PreFilter.ModifyDateFilterType = DateFilterAfter;
        anchor->PreFilter.MinSizeFilterOn = anchor->PreFilter.MaxSizeFilterOn = true;
        anchor->Inspection.TraversalMode = 2;
        anchor->Mail.OutlookTraversalMode = 2;
    }
    // Leaves the traversal modes out, since an import resets Outlook's mode while ResetFilters
    // keeps it.
    void ExpectFiltersOff() const
    {
        EXPECT_TRUE(anchor->Inspection.ChosenExtensions.Extensions.empty());
        EXPECT_TRUE(anchor->Inspection.AllFilesChecked);
        // Counts cannot be negative, so a sum of 0 means that both lists are empty.
        EXPECT_EQ(anchor->PreFilter.FileNameFilters.Count() + anchor->PreFilter.FolderNameFilters.Count(), 0);
        EXPECT_EQ(anchor->PreFilter.FileNameFilterMode, NameFilterNone);
        EXPECT_EQ(anchor->PreFilter.FolderNameFilterMode, NameFilterNone);
        EXPECT_FALSE(anchor->PreFilter.CreationDateFilterOn || anchor->PreFilter.ModifyDateFilterOn);
        EXPECT_EQ(anchor->PreFilter.CreationDateFilterType, DateFilterNone);
        EXPECT_EQ(anchor->PreFilter.ModifyDateFilterType, DateFilterNone);
        EXPECT_FALSE(anchor->PreFilter.MinSizeFilterOn || anchor->PreFilter.MaxSizeFilterOn);
    }
    bool Chosen(int id) const { return anchor->ExportMaster->GetField(id)->IsChosen(); }

    ScriptedSettingsDialogs dialogs;
};

TEST_F(SettingsFilesTest, ExportGivesTheSettingsExtensionOnceAndKeepsTheSetupFilePath)
{
    const std::string setupPath = anchor->Folders.SetupFilePath;
    // Taken before the first export and cut at the terminator, because the decoded files are
    // compared as text without it. With no NUL, find gives npos and substr keeps the whole text.
    const std::string expectedText = [&] {
        std::string text = anchor->BuildSetupText();
        return text.substr(0, text.find('\0'));
    }();
    const struct {
        // The extension is matched without regard to case and only at the very end: "x.ISF" stays
        // as it is, while "z.isf.txt" ends in ".txt" and so becomes "z.isf.txt.isf".
        std::string chosen, written;
    } cases[] = {{"mine", "mine.isf"}, {"x.ISF", "x.ISF"}, {"y.Isf", "y.Isf"}, {"z.isf.txt", "z.isf.txt.isf"}};
    for (const auto& c : cases) {
        dialogs.answer = Folder("Work/" + c.chosen);
        EXPECT_EQ(anchor->ExportSettings(&Owner), 1) << c.chosen;
        EXPECT_EQ(dialogs.shownFolder, anchor->Folders.WorkFolder);
        EXPECT_EQ(dialogs.shownOwner, &Owner);
        EXPECT_EQ(Decoded(Folder("Work/" + c.written)), expectedText) << c.chosen;
    }
    EXPECT_FALSE(std::filesystem::exists(Folder("Work/x.ISF.isf")));
    EXPECT_NE(expectedText.find("$ROOT_FOLDER=" + anchor->Folders.RootFolder + ";\n"), std::string::npos);
    EXPECT_EQ(anchor->Folders.SetupFilePath, setupPath);
    // With the old setup file gone, the text decoded below can only come from this save, which
    // proves that the exports did not redirect it.
    std::filesystem::remove(setupPath);
    anchor->SaveSetupFile();
    EXPECT_EQ(Decoded(setupPath), expectedText);
}

TEST_F(SettingsFilesTest, ExportCancelledWritesNothingAndAFailedSaveThrowsItsOwnText)
{
    dialogs.answer.reset();
    EXPECT_EQ(anchor->ExportSettings(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(Folder("Work")));

    const std::string setupPath = anchor->Folders.SetupFilePath;
    dialogs.answer = Folder("missing/mine");
    // The path is compared again after the throw: a failed export must leave SetupFilePath as it
    // was, or later saves would go to the wrong file.
    EXPECT_EQ(FailureOf([&] { anchor->ExportSettings(); }), "Failed to Export Inspection Settings");
    EXPECT_EQ(anchor->Folders.SetupFilePath, setupPath);
}

TEST_F(SettingsFilesTest, ImportBringsExportedSettingsBack)
{
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.TraversalMode = 1;
    anchor->Inspection.ChosenExtensions.Extensions = {"pdf"};
    anchor->Inspection.AllFilesChecked = false;
    anchor->ExportMaster->GetField(FILE_SIZE)->Flags |= ExportFieldFlag::Chosen;
    dialogs.answer = Folder("Work/mine");
    ASSERT_EQ(anchor->ExportSettings(), 1);

    // Each exported setting is now moved to another value, so only the import can bring it back.
    anchor->Inspection.ComputeMd5 = false;
    anchor->Inspection.TraversalMode = 2;
    // Two other extensions, so the later comparison with just "pdf" shows that an import replaces
    // the list and does not add to it.
    anchor->Inspection.ChosenExtensions.Extensions = {"doc", "xls"};
    anchor->Inspection.AllFilesChecked = true;
    anchor->ExportMaster->GetField(FILE_SIZE)->Flags &= ~ExportFieldFlag::Chosen;
    // The export added the extension to "mine", so the import has to name the file in full.
    dialogs.answer = Folder("Work/mine.isf");
    EXPECT_EQ(anchor->ImportSettings(&Owner), 1);
    EXPECT_EQ(dialogs.shownFolder, anchor->Folders.WorkFolder);
    EXPECT_EQ(dialogs.shownOwner, &Owner);
    EXPECT_TRUE(anchor->Inspection.ComputeMd5);
    EXPECT_EQ(anchor->Inspection.TraversalMode, 1);
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions, std::vector<std::string>{"pdf"});
    EXPECT_FALSE(anchor->Inspection.AllFilesChecked);
    EXPECT_TRUE(Chosen(FILE_SIZE));
}

TEST_F(SettingsFilesTest, ImportOfAFileWithOneEntryResetsWhatAFileMaySet)
{
    TurnFiltersOn();
    anchor->ExportMaster->GetField(FILE_SIZE)->Flags |= ExportFieldFlag::Chosen;
    anchor->Mail.MailDownload = true;
    dialogs.answer = SettingsFile("only.isf", "$TRAVERSAL_MODE=RECURSIVE;\n");
    EXPECT_EQ(anchor->ImportSettings(), 1);
    ExpectFiltersOff();
    EXPECT_EQ(anchor->Inspection.TraversalMode, 2);
    // No entry names this mode, so it falls from the 2 set by TurnFiltersOn to its default of 1.
    EXPECT_EQ(anchor->Mail.OutlookTraversalMode, 1);
    EXPECT_FALSE(anchor->Mail.MailDownload || anchor->Inspection.IncludeBlankFolders
                 || anchor->Inspection.FolderSizeIndicator);
    // Back to the defaults: of the "shown" fields only the attribute field FILE_NAME is chosen.
    EXPECT_TRUE(Chosen(FILE_NAME));
    for (int id : {FILE_SIZE, DO_IMPOSE, INDEX_TAG, TREE_PATH, INSPECTION_ID})
        EXPECT_FALSE(Chosen(id)) << id;
}

TEST_F(SettingsFilesTest, AFileThatCannotBeReadChangesNothing)
{
    // A folder with a settings file's name exists but cannot be read as a file, so a test for
    // existence alone would let it through.
    std::filesystem::create_directories(Folder("Work/folder.isf"));
    for (const std::string& unreadable : {Folder("Work/none.isf"), Folder("Work/folder.isf")}) {
        // Turned on again in each round, so a reset made before the file proved readable would
        // show in the checks below.
        TurnFiltersOn();
        ui.Clear();
        dialogs.answer = unreadable;
        EXPECT_EQ(anchor->ImportSettings(), 0) << unreadable;
        ASSERT_EQ(ui.TextsOf("box"), std::vector<std::string>{"\r\n\tInvalid path or file name"}) << unreadable;
        EXPECT_EQ(ui.Shown().back().caption, "Error");
        EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions.size(), 2u) << unreadable;
        EXPECT_EQ(anchor->Mail.OutlookTraversalMode, 2) << unreadable;
        EXPECT_TRUE(anchor->PreFilter.MinSizeFilterOn) << unreadable;
    }
    dialogs.answer.reset();
    EXPECT_EQ(anchor->ImportSettings(), 0);
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions.size(), 2u);
}

TEST_F(SettingsFilesTest, ARejectedEntryFailsTheImport)
{
    // Settings files pass the setup file's rules: a help file outside Home's Help folder is one of
    // the values they refuse.
    for (const std::string& rejected : {"$TRAVERSAL_MODE=SIDEWAYS;\n"s, "$HELP_FILE=../../outside.html;\n"s}) {
        // The refused entry stands between two good ones, so the last one shows whether reading
        // went on after it.
        dialogs.answer = SettingsFile("bad.isf", "$EXTRACT_MD5=ON;\n" + rejected + "$COMPUTE_CRC=ON;\n");
        // Cleared in each round, or the value taken in the first would satisfy the check in the
        // second.
        anchor->Inspection.ComputeCrc = false;
        // The exception comes after the good entries have been applied, so a caller that catches
        // it holds partly imported settings.
        EXPECT_EQ(FailureOf([&] { anchor->ImportSettings(); }),
                  "Failed to import inspection Settings. Application may lost some settings information")
            << rejected;
        EXPECT_TRUE(anchor->Inspection.ComputeCrc) << "the entries after the rejected one are still taken";
    }
    EXPECT_EQ(anchor->Folders.HelpPath.find("outside"), std::string::npos);
}

TEST_F(SettingsFilesTest, AReadOnlyFileIsRead)
{
    const std::string path = SettingsFile("kept.isf", "$COMPUTE_CRC=ON;\n");
    // Without write permission, an import that opened the file for writing as well would fail for
    // an ordinary user.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    anchor->Inspection.ComputeCrc = false;
    dialogs.answer = path;
    EXPECT_EQ(anchor->ImportSettings(), 1);
    EXPECT_TRUE(anchor->Inspection.ComputeCrc);
}

TEST_F(SettingsFilesTest, ResetFiltersLeavesTheOtherOptions)
{
    TurnFiltersOn();
    anchor->ExportMaster->GetField(FILE_SIZE)->Flags |= ExportFieldFlag::Chosen;
    anchor->ResetFilters();
    ExpectFiltersOff();
    // Both modes keep their 2 here, whereas an import would have set Outlook's back to 1.
    EXPECT_EQ(anchor->Inspection.TraversalMode, 2);
    EXPECT_EQ(anchor->Mail.OutlookTraversalMode, 2);
    EXPECT_TRUE(Chosen(FILE_SIZE));
}

TEST_F(SettingsFilesTest, SheetMapsItsRecordsBothWays)
{
    anchor->Inspection.TraversalMode = 2;
    anchor->Inspection.ExtractPdf = true;
    anchor->Inspection.SuppressPdfErrors = true;
    anchor->Mail.MailDownload = true;
    anchor->Mail.MailDisplayLength = 60;
    anchor->Mail.MailDownloadType = 1;
    FilesFoldersRecord seenFiles;
    OutlookMailsRecord seenMails;
    dialogs.sheet = [&](FilesFoldersRecord& files, OutlookMailsRecord& mails) {
        // Copied before the edits below, so these hold what the anchor put into the sheet and not
        // what the script chose.
        seenFiles = files;
        seenMails = mails;
        // A record field holds its control's id when ticked and 0 when not. Here 0 turns traversal
        // mode 2 into 1.
        files.subfolders = 0;
        files.pdf = 0;
        files.suppressPdfErrors = 0; // ignored while PDF extraction is off
        files.crc = FilesFoldersRecord::CrcId;
        mails.format = OutlookMailsRecord::TextFormatId;
        mails.subjectLength = 100;
        return 1;
    };
    EXPECT_EQ(anchor->ShowSettingsSheet(nullptr), 1);
    EXPECT_EQ(seenFiles.subfolders, FilesFoldersRecord::SubfoldersId);
    EXPECT_EQ(seenFiles.smartExecution, FilesFoldersRecord::SmartExecutionId);
    EXPECT_EQ(seenFiles.pdf, FilesFoldersRecord::PdfId);
    EXPECT_EQ(seenMails.download, OutlookMailsRecord::DownloadId);
    EXPECT_EQ(seenMails.subjectLength, 60);
    EXPECT_EQ(seenMails.format, OutlookMailsRecord::EmlFormatId);
    EXPECT_EQ(anchor->Inspection.TraversalMode, 1);
    EXPECT_TRUE(anchor->Inspection.ComputeCrc);
    EXPECT_FALSE(anchor->Inspection.ExtractPdf);
    // The script cleared this together with PDF extraction, yet the earlier true remains.
    EXPECT_TRUE(anchor->Inspection.SuppressPdfErrors);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 100);
    // The type goes from 1, shown as EmlFormatId, to 0 for TextFormatId.
    EXPECT_EQ(anchor->Mail.MailDownloadType, 0);
}

TEST_F(SettingsFilesTest, SubjectLengthOutsideItsRangeBecomesTheDefault)
{
    const struct {
        int32_t given;
        bool download;
        // Lengths from 24 to 200 are kept, and 23 and 201 become 48. With download off the given
        // 10 is ignored and the earlier 77 stays.
        int32_t stored;
    } cases[] = {{23, true, 48}, {24, true, 24}, {200, true, 200}, {201, true, 48}, {10, false, 77}};
    for (const auto& c : cases) {
        // 77 is neither the default nor any given length, so a value left alone can be told from
        // one that was stored.
        anchor->Mail.MailDisplayLength = 77;
        dialogs.sheet = [&](FilesFoldersRecord&, OutlookMailsRecord& mails) {
            mails.download = c.download ? OutlookMailsRecord::DownloadId : 0;
            mails.subjectLength = c.given;
            return 1;
        };
        anchor->ShowSettingsSheet(nullptr);
        EXPECT_EQ(anchor->Mail.MailDisplayLength, c.stored) << c.given;
    }
    dialogs.sheet = [](FilesFoldersRecord& files, OutlookMailsRecord&) {
        files.md5 = FilesFoldersRecord::Md5Id;
        // A result of 0 is a cancel: the ticked md5 in the record must not reach the anchor.
        return 0;
    };
    anchor->Inspection.ComputeMd5 = false;
    EXPECT_EQ(anchor->ShowSettingsSheet(nullptr), 0);
    EXPECT_FALSE(anchor->Inspection.ComputeMd5);
}

TEST_F(SettingsFilesTest, AboutBoxWithoutAWindowToShowItFails)
{
    EXPECT_NO_THROW(anchor->ShowAboutDialog());
    // Takes the scripted dialogs out and keeps the pointer. The check below uses EXPECT, so the
    // line that puts them back is reached even when it fails.
    SettingsDialogs* mine = SetSettingsDialogs(nullptr);
    EXPECT_EQ(FailureOf([&] { anchor->ShowAboutDialog(); }), "Dialog Box Fails");
    SetSettingsDialogs(mine);
}
