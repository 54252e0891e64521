// The older front end offscreen, through Tools > Inspection Preview... of the main frame: its
// window and menus, its commands run from inside the loop the command pumps, the lock-file probe,
// the single-instance refusal, the filter question on opening, and an imported result's impose.
#include "app/ApplicationFixture.h"
#include "app/commands/PreviewWindowSteps.h"

#include "app/boxes/QtUserInterface.h"
#include "app/frontend/CPreviewWindow.h"
#include "app/frontend/PreviewCommandIds.h"
#include "app/frontend/PreviewListView.h"
#include "app/frontend/PreviewServices.h"
#include "app/frontend/FrontEndState.h"
#include "export/print/InspectionPrint.h"
#include "export/print/PreviewView.h"
#include "export/print/dialogs/CInspectionPrintDialog.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/objects/FileAttributesList.h"
#include "model/tree/TreeNode.h"
#include "operations/filter/ConditionExpr.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/Filter.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/filter/dialogs/FilterDlgProc.h"
#include "operations/impose/dialogs/ImposeDlgProc.h"
#include "platform/print/PrinterList.h"
#include "platform/sync/NamedMutex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>

#include <cstdlib>

namespace {

using namespace PreviewCommand;

// Answers the next message box with OK and keeps its caption and text.
void CloseNextBox(std::vector<std::pair<std::string, std::string>>& boxes)
{
    // Arm this before the action that raises the box, since that action does not return until the
    // box is answered. One call answers one box, so each expected box needs its own. The vector is
    // held by reference and must outlive the handler.
    WhenModal<QMessageBox>([&boxes](QMessageBox* box) {
        boxes.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
        box->button(QMessageBox::Ok)->click();
    });
}

// The tests register their steps as handlers first and open the front end last, because opening it
// blocks in a nested event loop. What they check while the window is up therefore sits in lambdas,
// and what they check after the open call concerns the state left behind.
class InspectionPreviewTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
        // application that did not start.
        ASSERT_TRUE(app->InitInstance(0));
        // A lock file of this test's own, so that no other run's probe meets ours.
        TheAnchor->TaskMutex = std::make_unique<platform::sync::NamedMutex>(temp.Path(), "TaskMutex");
        // Both folders point at the fixture's tree, so the folder inspection finds known contents
        // and the row counts and names below can be exact.
        TheAnchor->Folders.RootFolder = tree;
        TheAnchor->Inspection.CurrentFolder = tree;
    }

    QAction* PreviewCommandOfFrame() const { return Frame().FindAction("Tools/Inspection Preview..."); }

    // Returns only once the front end has closed or refused to open.
    void OpenPreview() { PreviewCommandOfFrame()->trigger(); }

    // A space follows each name, the last one included, so an expected string must end in a space
    // too.
    static std::string RowNames()
    {
        std::string names;
        for (const TreeNode* node : View().GetItems())
            names += std::string(node->GetName()) + " ";
        return names;
    }

    static PreviewListView& View()
    {
        PreviewListView* view = ThePreviewListView();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Boxes pile up in the order they were answered, so an index names a particular notice and the
    // size shows whether one more has appeared.
    std::vector<std::pair<std::string, std::string>> boxes;
};

// The steps form one chain: each starts from the options, rows and box count that the step before
// it left, so moving or removing one changes what later ones expect.
TEST_F(InspectionPreviewTest, TheFrontEndRunsItsCommandsAndClosingEndsOnlyItsLoop)
{
    ASSERT_NE(PreviewCommandOfFrame(), nullptr) << "Tools of the empty frame";
    // Stays false if the window never shows. Without it, the expectations inside the handler would
    // be skipped silently and the test would still pass.
    bool ran = false;
    WhenPreviewShows([&](CPreviewWindow& window) {
        ran = true;
        EXPECT_EQ(window.objectName(), "Preview");
        EXPECT_EQ(window.windowTitle(), "Inspection Preview");
        EXPECT_TRUE(window.isMaximized());
        // The window is maximized, so its plain width would be the screen's. The normal geometry
        // holds the size it returns to when restored.
        EXPECT_EQ(window.normalGeometry().width(), 650);
        EXPECT_EQ(TheAnchor->OwnerWindow, ToHandle(&window));
        EXPECT_EQ(TheAnchor->PreviewWindow, ToHandle(&window));
        EXPECT_TRUE(TheFrontEndState().PreviewTaskHeld) << "the lock file was free";
        EXPECT_FALSE(window.FindAction("Data/Search...")->isEnabled());
        EXPECT_FALSE(window.FindAction("File/Exit")->isEnabled());
        EXPECT_TRUE(window.FindAction("Tools/Options/Folder...")->isEnabled());
        EXPECT_EQ(window.Command(ExtraCommand), nullptr);

        CloseNextBox(boxes);
        window.FindAction("File/Inspect/Folder...")->trigger();
        // A failed assertion leaves only this lambda, not the test, but that is enough to keep the
        // index below off an empty vector.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "Folder Inspection");
        EXPECT_FALSE(TheFrontEndState().PreviewBusy);
        EXPECT_EQ(View().GetRowCount(), 5) << "alpha, beta and the three files of Tree";
        EXPECT_FALSE(TheAnchor->PendingResult) << "the list took the result over";

        window.FindAction("View/All Files")->trigger();
        EXPECT_EQ(View().GetRowCount(), 4);
        window.Command(SwitchResult)->trigger();
        EXPECT_TRUE(TheFrontEndState().ShowSecondRoot);
        EXPECT_EQ(View().GetRowCount(), 4) << "no second result: nothing is shown instead";
        // The second switch goes back to the first result, which the filter and print steps
        // further down work on.
        window.Command(SwitchResult)->trigger();
        EXPECT_FALSE(TheFrontEndState().ShowSecondRoot);

        // The first trigger must give false, so the option has to start as true. After two
        // triggers it is true again, which is the state the "Hide" text belongs to.
        for (const bool expected : {false, true}) {
            window.Command(OutlookPrompt)->trigger();
            EXPECT_EQ(TheAnchor->Mail.OutlookShowTip, expected);
        }
        EXPECT_EQ(window.Command(OutlookPrompt)->text(), "Hide Outlook &Prompt");
        for (const bool expected : {false, true}) {
            window.Command(SecurityInfo)->trigger();
            EXPECT_EQ(TheAnchor->Mail.OutlookShowInfo, expected);
        }
        // The loop above left the info option on true, and one more toggle would make it false.
        // Finding it still true after the trigger shows that the security flag stopped the change.
        TheAnchor->Mail.OutlookSecurityFlag = true;
        window.Command(SecurityInfo)->trigger();
        EXPECT_FALSE(window.Command(SecurityInfo)->isEnabled());
        EXPECT_TRUE(TheAnchor->Mail.OutlookShowInfo);

        // A filter option changed after an inspection asks for a new one.
        ASSERT_GT(TheAnchor->FileAttributesList->Count(), 0u);
        // The command shows its dialog first and the notice after it, all within one trigger, so
        // both handlers have to be waiting beforehand.
        WhenModal<QDialog>([](QDialog* dialog) { Control<QPushButton>(dialog, IDC_EXT_OK)->click(); });
        CloseNextBox(boxes);
        window.Command(ExtensionFilter)->trigger();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].first, "Filter");
        EXPECT_NE(boxes[1].second.find("inspect again"), std::string::npos);
        // The date limits are kept, but no walk applies them: the notice must not promise an effect.
        WhenModal<QDialog>([](QDialog* dialog) { Control<QPushButton>(dialog, IDOK)->click(); });
        CloseNextBox(boxes);
        window.Command(DateFilter)->trigger();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[2].first, "Filter");
        EXPECT_NE(boxes[2].second.find("No inspection applies it"), std::string::npos) << boxes[2].second;
        // Dropping the date notice brings the count back to two, so the Settings notice lands at
        // index 2 again and the one for removed filters at index 3.
        boxes.pop_back();

        // Settings maps its pages onto the options; a subject length outside 24..200 becomes 48.
        TheAnchor->Mail.MailDownload = true;
        WhenModalShows([](QWidget* sheet) {
            EXPECT_EQ(sheet->windowTitle(), "Settings");
            Control<QCheckBox>(sheet, 1474)->setChecked(true);
            // 10 lies below the lower limit of 24, and the expected result is the default of 48,
            // not the nearest limit.
            Control<QLineEdit>(sheet, IDC_MAILS_SUBJECT_LENGTH)->setText("10");
            Control<QPushButton>(sheet, IDOK)->click();
        });
        CloseNextBox(boxes);
        window.Command(SettingsSheet)->trigger();
        EXPECT_TRUE(TheAnchor->Inspection.ComputeCrc);
        EXPECT_EQ(TheAnchor->Mail.MailDisplayLength, 48);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[2].first, "Settings");

        // Set directly rather than through a dialog, so that the command has a filter to clear and
        // the check after it can fail.
        TheAnchor->PreFilter.MinSizeFilterOn = true;
        CloseNextBox(boxes);
        window.Command(RemoveAllFilters)->trigger();
        EXPECT_FALSE(TheAnchor->PreFilter.MinSizeFilterOn);
        ASSERT_EQ(boxes.size(), 4u);
        EXPECT_EQ(
            boxes[3],
            std::make_pair(
                std::string("Filter"),
                std::string("\tAll filters have been removed.\n\tPlease do inspection again to \n\tget the effect.")));

        // The post-inspection filter keeps only the files whose name holds an "a".
        WhenModal<InspectionFilterDialog>([](InspectionFilterDialog* dialog) {
            const auto choose = [dialog](int id, const char* text) {
                auto* combo = Control<QComboBox>(dialog, id);
                // An entry that is not in the list gives index -1, which clears the selection
                // instead of choosing something else.
                combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
            };
            choose(IDC_IFILTER1_FIELD, "File Name");
            choose(IDC_IFILTER1_OPERATOR, "Containing");
            Control<QLineEdit>(dialog, IDC_IFILTER1_LOW)->setText(QStringLiteral("a"));
            // Add turns the three fields into a condition of the filter, so it has to be clicked
            // before OK closes the dialog.
            Control<QPushButton>(dialog, IDC_IFILTER1_ADD)->click();
            Control<QPushButton>(dialog, IDC_IFILTER_OK)->click();
        });
        window.FindAction("Data/Filter...")->trigger();
        EXPECT_FALSE(View().GetShowAll());
        // Each of the three names holds an "a". These are also the three rows the print step
        // counts.
        EXPECT_EQ(RowNames(), "alpha beta small.txt ") << "the result again, with what the filter accepts";

        platform::print::PdfPrinterList printers("Test PDF", temp.File("printed.pdf"));
        // The list is a local object, so the previous one must be put back before this lambda
        // ends, or the global pointer would outlive what it points to.
        platform::print::PrinterList* previousPrinters = platform::print::SetPrinterList(&printers);
        // Tells three outcomes apart: -1 means the dialog never appeared, -2 that it appeared
        // without a current print, and anything else is the row count.
        int printedRows = -1;
        WhenModal<CInspectionPrintDialog>([&](CInspectionPrintDialog* dialog) {
            printedRows = InspectionPrint::Current() != nullptr ? InspectionPrint::Current()->RowCount : -2;
            dialog->close();
        });
        window.Command(Print)->trigger();
        platform::print::SetPrinterList(previousPrinters);
        EXPECT_EQ(printedRows, 3);
        EXPECT_EQ(CurrentPrintJob(), nullptr);

        // One front-end window at a time: a second Inspection Preview makes nothing.
        PreviewCommandOfFrame()->trigger();
        // This trigger runs inside the loop of the first one. The same window and the same owner
        // handle show that the second call replaced nothing.
        EXPECT_EQ(ThePreviewWindow(), &window);
        EXPECT_EQ(TheAnchor->OwnerWindow, ToHandle(&window));

        // Saving an image does not create missing folders, so the folder has to exist first.
        QDir().mkpath(QStringLiteral(QDX_SCREENSHOT_DIR));
        EXPECT_TRUE(window.grab().save(QStringLiteral(QDX_SCREENSHOT_DIR "/InspectionPreview.png")));
        // Ends the loop that the open call below is waiting in, so it must stay the last step
        // here.
        window.Command(Close)->trigger();
    });
    OpenPreview();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ThePreviewWindow(), nullptr);
    EXPECT_EQ(TheAnchor->OwnerWindow, nullptr);
    EXPECT_EQ(TheAnchor->PreviewWindow, nullptr);
    EXPECT_EQ(ShownPreviewView(), nullptr);
    EXPECT_FALSE(TheFrontEndState().FirstHeldRoot);
    EXPECT_TRUE(Frame().isVisible()) << "only the front end's loop ended";
    // A separate lock object on the same path and name can take the lock only if the front end's
    // probe released it.
    platform::sync::NamedMutex probe(temp.Path(), "TaskMutex");
    EXPECT_TRUE(probe.TryLock()) << "the probe gave back what it took";
}

TEST_F(InspectionPreviewTest, OpeningAsksAboutTheFilterAndTheProbeLeavesAnotherHoldersLock)
{
    {
        CountedRef<AttributeTemplate> names(new AttributeTemplate(DefaultTemplateName));
        OwnedPtr<ConditionExpr> condition =
            CreateConditionExpr("File Name", *names, ConditionOperator::Containing, "", "a", 0);
        // A filter with a condition in place before opening is what brings up the question.
        TheInspectionFilters()->Post.Reset(new ::Filter);
        ASSERT_TRUE(TheInspectionFilters()->Post->AddCondition(0, condition));
    }
    // Taken before the front end opens and kept to the end of the test, so the probe meets a lock
    // that is already held.
    platform::sync::NamedMutex other(temp.Path(), "TaskMutex");
    ASSERT_TRUE(other.TryLock());

    bool asked = false;
    WhenModal<QDialog>([&](QDialog* dialog) {
        // The dialog's object name is its resource number, so this is true only for the filter
        // question and not for some other dialog.
        asked = dialog->objectName() == QString::number(IDD_APPLY_FILTER);
        Control<QPushButton>(dialog, IDC_CONTINUE)->click();
    });
    WhenPreviewShows([](CPreviewWindow&) { EXPECT_FALSE(TheFrontEndState().PreviewTaskHeld); });
    OpenPreview();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(TheInspectionFilters()->Post) << "kept";
    // If closing the front end had released a lock it never held, this third object could take it.
    platform::sync::NamedMutex third(temp.Path(), "TaskMutex");
    EXPECT_FALSE(third.TryLock()) << "the other holder still has it";
}

TEST_F(InspectionPreviewTest, AnotherRunningInstanceRefusesTheFrontEnd)
{
    // A bare widget with this object name and title plays the running instance. It is never shown,
    // so the refusal does not depend on its being visible, but it must live until the open call
    // returns.
    QWidget running;
    running.setObjectName(QStringLiteral("Inspect"));
    running.setWindowTitle(QStringLiteral("Quiddex"));
    CloseNextBox(boxes);
    OpenPreview();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("Quiddex"), std::string("\n\t Quiddex is already running.")));
    EXPECT_EQ(ThePreviewWindow(), nullptr);
}

TEST_F(InspectionPreviewTest, ImposeOnAnImportedResultOpensTheAttributeSelector)
{
    const std::string folder = temp.File("Workbooks");
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + std::string(QDX_IMPORT_WORKBOOKS) + "' '" + folder + "'").c_str()),
              0);
    // The import is given no file name in this test, so the workbook has to lie in the work folder
    // under the default name before the command runs.
    std::filesystem::copy_file(folder + "/good.xlsx", TheAnchor->Folders.WorkFilePath(DefaultExcelFileName));
    bool selector = false;
    WhenPreviewShows([&](CPreviewWindow& window) {
        // The same command runs before and after the import. Here it must open nothing; once the
        // inspection kind is 3 it must open the selector.
        window.FindAction("Tools/Impose...")->trigger();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing to impose on a folder inspection's kind";
        CloseNextBox(boxes);
        window.Command(ImportExcel)->trigger();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].second.find("Import Completed Successfully"), std::string::npos) << boxes[0].second;
        EXPECT_EQ(TheAnchor->InspectionKind, 3);
        EXPECT_GT(View().GetRowCount(), 0);
        WhenModal<CImposeAttributeSelector>([&](CImposeAttributeSelector* dialog) {
            selector = true;
            // Rejecting the dialog ends the command without imposing anything, as the test only
            // asks whether the selector opens.
            dialog->reject();
        });
        window.FindAction("Tools/Impose...")->trigger();
    });
    OpenPreview();
    EXPECT_TRUE(selector);
}

TEST_F(InspectionPreviewTest, ExitClosesTheFrontEndFirst)
{
    // The main frame is closed from inside the front end's own loop, so the preview window has to
    // go with it for the open call to return.
    WhenPreviewShows([this](CPreviewWindow&) { Frame().close(); });
    OpenPreview();
    EXPECT_EQ(ThePreviewWindow(), nullptr);
}

} // namespace
