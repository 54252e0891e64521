// The filter option dialogs 111, 162, 164 and 165 driven through their controls; what they store
// survives the setup file, and the chosen extensions reach the export parameters.
#include "QtTestApp.h"

#include "ResourceIds.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionParameters.h"
#include "settings/ModelSettingsOf.h"
#include "model/results/InspectionResult.h"
#include "operations/filter/dialogs/DateFilterDlgProc.h"
#include "operations/filter/dialogs/FileExtDialogProc.h"
#include "operations/filter/dialogs/NameFilterDlgProc.h"
#include "operations/filter/dialogs/SizeFilterDlgProc.h"
#include "settings/Anchor.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryAnchorTest.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

QStringList Texts(QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Adds to the selection without clearing an earlier one itself. A text must match exactly one
// item, and the match is case-sensitive, so ".PDF" would not find ".pdf". ASSERT_EQ leaves just
// this helper, so the calling test runs on after a failure.
void Select(QListWidget* list, const QStringList& texts)
{
    for (const QString& text : texts) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found[0]->setSelected(true);
    }
}

// Looks the control up as QAbstractButton, so push buttons, radio buttons and check boxes all go
// through here. QAbstractButton::click does nothing on a disabled button, which the date test
// relies on, and it toggles a check box, so a second click switches the option off again.
void Click(QWidget* dialog, int id)
{
    auto* button = Control<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

class FilterOptionDialogsTest : public testsupport::TemporaryAnchorTest {
protected:
    FilterOptionDialogsTest() : TemporaryAnchorTest("FilterOptionsLog-") {}

    // Gives "" when no box has been shown, so the expectation fails cleanly instead of calling
    // back() on an empty vector.
    std::string LastBox() const
    {
        const std::vector<std::string> boxes = ui.TextsOf("box");
        return boxes.empty() ? "" : boxes.back();
    }

    // The setup file written and read back by a new Anchor.
    void Reopen()
    {
        anchor->SaveSetupFile();
        // The old Anchor must be gone before the new one is made: assigning straight over it would
        // build the second while the first is still alive. References into the old settings dangle
        // from here on.
        anchor.reset();
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", LogName());
    }

    testsupport::ScriptedUserInterface ui;
};

TEST_F(FilterOptionDialogsTest, ExtensionsAreChosenFromTheKnownOnesAndReachTheExportParameters)
{
    anchor->Inspection.AllFilesChecked = false;
    anchor->Inspection.ChosenExtensions.Extensions = {".TXT", ".nosuch"};
    // The callback is registered before the proc is called, because the proc does not return until
    // the dialog is closed, which the callback does with its last click.
    WhenModal<FileExtDialog>([](FileExtDialog* dialog) {
        EXPECT_EQ(Texts(Control<QListWidget>(dialog, IDC_EXT_CHOSEN)), QStringList{".txt"})
            << "a chosen extension is shown by its known twin, an unknown one not at all";
        EXPECT_EQ(Control<QLabel>(dialog, IDC_EXT_CHOSEN_LABEL)->text(), "Include Extensions");
        // Switching to all files turns the list from extensions to include into extensions to
        // exclude, so the entry chosen under the old meaning is dropped and the count falls from 1
        // to 0.
        Click(dialog, IDC_EXT_ALL_FILES);
        EXPECT_EQ(Control<QLabel>(dialog, IDC_EXT_CHOSEN_LABEL)->text(), "Exclude Extensions");
        EXPECT_EQ(Control<QPushButton>(dialog, IDC_EXT_INCLUDE)->text(), "&Exclude");
        EXPECT_EQ(Control<QListWidget>(dialog, IDC_EXT_CHOSEN)->count(), 0);
        // Three go over and ".zip" comes back. The other two are selected as .pdf, .doc but stored
        // as .doc, .pdf, so the order of selection does not carry through.
        Select(Control<QListWidget>(dialog, IDC_EXT_KNOWN), {".pdf", ".doc", ".zip"});
        Click(dialog, IDC_EXT_INCLUDE);
        Select(Control<QListWidget>(dialog, IDC_EXT_CHOSEN), {".zip"});
        Click(dialog, IDC_EXT_REMOVE);
        Click(dialog, IDC_EXT_OK);
    });
    EXPECT_EQ(FileExtDialogProc(nullptr), 1);
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions, (std::vector<std::string>{".doc", ".pdf"}));
    EXPECT_TRUE(anchor->Inspection.AllFilesChecked);

    // The setup file lists them last to first, so a read gives them in the other order.
    Reopen();
    // A copy is sorted, so this comparison ignores order while the Anchor keeps the order it read,
    // which the export check below uses.
    std::vector<std::string> read = anchor->Inspection.ChosenExtensions.Extensions;
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{".doc", ".pdf"}));
    EXPECT_TRUE(anchor->Inspection.AllFilesChecked);
    const std::string tree = temp.File("Tree");
    std::filesystem::create_directories(tree);
    anchor->Inspection.InspectHomeFolder = false;
    anchor->Inspection.CurrentFolder = tree;
    // The constructor runs the whole inspection: PendingResult is expected right after it, with no
    // further call.
    FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
    ASSERT_TRUE(anchor->PendingResult);
    ASSERT_TRUE(anchor->PendingResult->GetParameters()->WriteExportParameters(
        "\t", 1, ExportParametersSettingsOf(anchor->Folders, anchor->Inspection, anchor->Mail)));
    const std::string parameters = testsupport::ReadFile(temp.File("Home/Export/ExportParameters.txt"));
    const std::vector<std::string>& chosen = anchor->Inspection.ChosenExtensions.Extensions;
    // Expected last to first, in quotes with a tab between: if the read gave .pdf, .doc, the file
    // must hold ".doc", tab, ".pdf".
    EXPECT_NE(parameters.find("\"" + chosen[1] + "\"\t\"" + chosen[0] + "\""), std::string::npos) << parameters;
}

TEST_F(FilterOptionDialogsTest, MoreExtensionsThanTheFilterHoldsAreRefusedAndNothingIsStored)
{
    // Pads until the list is one longer than MaxCount. The condition looks at the list's size
    // while i just keeps the names distinct, so the loop ends at the right length however many
    // extensions were known at the start.
    for (int i = 0; anchor->Inspection.KnownExtensions.size() <= ChosenExtensionList::MaxCount; ++i)
        anchor->Inspection.KnownExtensions.push_back({".q" + std::to_string(i), KnownExtensionRegistry});
    anchor->Inspection.ChosenExtensions.Extensions = {".txt"};
    WhenModal<FileExtDialog>([this](FileExtDialog* dialog) {
        Control<QListWidget>(dialog, IDC_EXT_KNOWN)->selectAll();
        Click(dialog, IDC_EXT_INCLUDE);
        Click(dialog, IDC_EXT_APPLY);
        EXPECT_EQ(LastBox(), "Too many file Extensions");
        Click(dialog, IDC_EXT_OK);
        EXPECT_TRUE(dialog->isVisible()) << "OK stays open";
        // Apply and OK both refuse the list, and a refused OK leaves the dialog open, so Cancel is
        // needed to let the proc return; it then gives 0 instead of 1.
        Click(dialog, IDC_EXT_CANCEL);
    });
    EXPECT_EQ(FileExtDialogProc(nullptr), 0);
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.Extensions, std::vector<std::string>{".txt"});
}

TEST_F(FilterOptionDialogsTest, NameFiltersTakeStringsOfUpTo256CharactersAndAnEmptyListMeansNone)
{
    WhenModal<NameFilterDialog>([this](NameFilterDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Filter on File Name");
        auto* edit = Control<QLineEdit>(dialog, IDC_NAME_EDIT);
        // One character past the limit; the 256 used below is the longest text accepted.
        edit->setText(QString(257, 'a'));
        Click(dialog, IDC_NAME_ADD);
        EXPECT_EQ(ui.Shown().back().caption, "File Name Filter");
        EXPECT_EQ(LastBox(), "Containing string can't be null or more than 256 characters");
        EXPECT_EQ(edit->text().size(), 257) << "the refused text stays for mending";
        edit->setText(QString(256, 'a'));
        Click(dialog, IDC_NAME_ADD);
        edit->setText("report");
        Click(dialog, IDC_NAME_ADD);
        EXPECT_TRUE(edit->text().isEmpty());
        Click(dialog, IDC_NAME_EXCLUDE);
        Click(dialog, IDC_NAME_OK);
    });
    EXPECT_EQ(FileNameFilterDlgProc(nullptr), 1);
    EXPECT_EQ(anchor->PreFilter.FileNameFilterMode, NameFilterExclude);
    EXPECT_EQ(anchor->PreFilter.FileNameFilters.Strings(), (std::vector<std::string>{std::string(256, 'a'), "report"}));
    EXPECT_EQ(anchor->PreFilter.FileNameFilters.GetAt(0), std::string(256, 'a'));
    // Two strings are stored, so index 3 is past the end and gives an empty result.
    EXPECT_FALSE(anchor->PreFilter.FileNameFilters.GetAt(3));

    // A mode the dialogs never store opens as Include; an emptied list stores no mode.
    anchor->PreFilter.FolderNameFilterMode = 7;
    anchor->PreFilter.FolderNameFilters.Append("tmp");
    WhenModal<NameFilterDialog>([](NameFilterDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Filter on Folder Name");
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_NAME_INCLUDE)->isChecked());
        EXPECT_EQ(Texts(Control<QListWidget>(dialog, IDC_NAME_LIST)), QStringList{"tmp"});
        // Exclude is checked when OK is clicked, yet the emptied list wins and NameFilterNone is
        // stored.
        Click(dialog, IDC_NAME_EXCLUDE);
        Click(dialog, IDC_NAME_DELETE_ALL);
        Click(dialog, IDC_NAME_OK);
    });
    EXPECT_EQ(FolderNameFilterDlgProc(nullptr), 1);
    EXPECT_EQ(anchor->PreFilter.FolderNameFilterMode, NameFilterNone);
    EXPECT_EQ(anchor->PreFilter.FolderNameFilters.Count(), 0);

    Reopen();
    EXPECT_EQ(anchor->PreFilter.FileNameFilterMode, NameFilterExclude);
    // Name filters come back in their original order, so no sorting is needed, unlike for the
    // extensions.
    EXPECT_EQ(anchor->PreFilter.FileNameFilters.Strings(), (std::vector<std::string>{std::string(256, 'a'), "report"}));
}

TEST_F(FilterOptionDialogsTest, DateFiltersWriteMonthDayYearAndRefuseAnEmptyRange)
{
    WhenModal<DateFilterDialog>([this](DateFilterDialog* dialog) {
        // isVisibleTo tells whether the control would show once its dialog does, so the result
        // does not depend on the dialog itself being on screen.
        EXPECT_FALSE(Control<QDateEdit>(dialog, IDC_DATE_CREATED_LOW)->isVisibleTo(dialog));
        Click(dialog, IDC_DATE_MODIFIED_DAYS);
        EXPECT_FALSE(Control<QRadioButton>(dialog, IDC_DATE_MODIFIED_DAYS)->isChecked()) << "its group is off";
        Click(dialog, IDC_DATE_CREATED);
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_DATE_CREATED_BEFORE)->isChecked());
        Control<QDateEdit>(dialog, IDC_DATE_CREATED_LOW)->setDate(QDate(2005, 3, 5));
        Click(dialog, IDC_DATE_MODIFIED);
        Click(dialog, IDC_DATE_MODIFIED_BETWEEN);
        EXPECT_FALSE(Control<QRadioButton>(dialog, IDC_DATE_MODIFIED_BEFORE)->isChecked());
        EXPECT_TRUE(Control<QDateEdit>(dialog, IDC_DATE_MODIFIED_HIGH)->isVisibleTo(dialog));
        // Equal dates count as an empty range, since High must be strictly later than Low.
        Control<QDateEdit>(dialog, IDC_DATE_MODIFIED_LOW)->setDate(QDate(2006, 1, 2));
        Control<QDateEdit>(dialog, IDC_DATE_MODIFIED_HIGH)->setDate(QDate(2006, 1, 2));
        Click(dialog, 1);
        EXPECT_EQ(LastBox(), "High date should be greater than Low date");
        // The texts carry no leading zeros and put the month first: 5 March 2005 is "3/5/2005".
        EXPECT_EQ(anchor->PreFilter.CreationDateFrom, "3/5/2005") << "the first group is stored already";
        EXPECT_EQ(anchor->PreFilter.ModifyDateFilterType, DateFilterNone) << "the refused range is not stored";
        Control<QDateEdit>(dialog, IDC_DATE_MODIFIED_HIGH)->setDate(QDate(2006, 11, 20));
        Click(dialog, 1);
    });
    EXPECT_EQ(DateFilterDlgProc(nullptr), 1);
    EXPECT_TRUE(anchor->PreFilter.CreationDateFilterOn);
    EXPECT_EQ(anchor->PreFilter.CreationDateFilterType, DateFilterBefore);
    EXPECT_EQ(anchor->PreFilter.ModifyDateFilterType, DateFilterBetween);
    EXPECT_EQ(anchor->PreFilter.ModifyDateFrom, "1/2/2006");
    EXPECT_EQ(anchor->PreFilter.ModifyDateTo, "11/20/2006");

    Reopen();
    WhenModal<DateFilterDialog>([](DateFilterDialog* dialog) {
        EXPECT_EQ(Control<QDateEdit>(dialog, IDC_DATE_CREATED_LOW)->date(), QDate(2005, 3, 5));
        EXPECT_EQ(Control<QDateEdit>(dialog, IDC_DATE_MODIFIED_HIGH)->date(), QDate(2006, 11, 20));
        // ModifyDateFrom serves two filter types: it held the low date for Between and will hold
        // the number of days, "30", for Days.
        Click(dialog, IDC_DATE_MODIFIED_DAYS);
        Control<QLineEdit>(dialog, IDC_DATE_MODIFIED_DAY_EDIT)->setText("30");
        // The group was restored as on, so this click switches it off, and OK then clears its type
        // and date text.
        Click(dialog, IDC_DATE_CREATED);
        Click(dialog, 1);
    });
    EXPECT_EQ(DateFilterDlgProc(nullptr), 1);
    EXPECT_FALSE(anchor->PreFilter.CreationDateFilterOn);
    EXPECT_EQ(anchor->PreFilter.CreationDateFilterType, DateFilterNone);
    EXPECT_FALSE(anchor->PreFilter.CreationDateFrom);
    EXPECT_EQ(anchor->PreFilter.ModifyDateFilterType, DateFilterDays);
    EXPECT_EQ(anchor->PreFilter.ModifyDateFrom, "30");
}

TEST_F(FilterOptionDialogsTest, SizeLimitsAreStoredEvenWhenTheRangeIsRefused)
{
    WhenModal<SizeFilterDialog>([this](SizeFilterDialog* dialog) {
        EXPECT_FALSE(Control<QLineEdit>(dialog, IDC_SIZE_LOW)->isEnabled());
        Click(dialog, IDC_SIZE_AT_LEAST);
        Click(dialog, 1);
        EXPECT_EQ(LastBox(), "Invalid Input. Please specify a Low Value");
        Control<QLineEdit>(dialog, IDC_SIZE_LOW)->setText("100");
        Click(dialog, IDC_SIZE_AT_MOST);
        Control<QLineEdit>(dialog, IDC_SIZE_HIGH)->setText("50");
        // 100 over 50 fails the range check, but both numbers are already in PreFilter by then,
        // and closing with button 2 does not take them back.
        Click(dialog, 1);
        EXPECT_EQ(LastBox(), "Invalid Input.Low value greater than high value.");
        EXPECT_TRUE(dialog->isVisible());
        Click(dialog, 2);
    });
    EXPECT_EQ(SizeFilterDlgProc(nullptr), 0);
    EXPECT_TRUE(anchor->PreFilter.MinSizeFilterOn);
    EXPECT_EQ(anchor->PreFilter.MinSizeKb, 100);
    EXPECT_EQ(anchor->PreFilter.MaxSizeKb, 50) << "Cancel does not undo what OK stored";

    Reopen();
    EXPECT_EQ(anchor->PreFilter.MinSizeKb, 100);
    EXPECT_TRUE(anchor->PreFilter.MaxSizeFilterOn);
    WhenModal<SizeFilterDialog>([](SizeFilterDialog* dialog) {
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SIZE_HIGH)->text(), "50");
        // The low limit was restored as on, so the click turns it off. With no range left to
        // compare, 50 alone is accepted, and the stored minimum drops from 100 to 0.
        Click(dialog, IDC_SIZE_AT_LEAST);
        Click(dialog, 1);
    });
    EXPECT_EQ(SizeFilterDlgProc(nullptr), 1);
    EXPECT_FALSE(anchor->PreFilter.MinSizeFilterOn);
    EXPECT_EQ(anchor->PreFilter.MinSizeKb, 0);
}

} // namespace
