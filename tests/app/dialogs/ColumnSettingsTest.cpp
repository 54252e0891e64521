// "Column Settings": the rows it lists, widths, moves, checks by category, custom attributes, and
// what its OK writes into the catalogue.
#include "app/AttributeDialogsSupport.h"

#include "app/dialogs/settings/CAttributeSelectorDialog.h"
#include "model/attributes/PropertyIds.h"
#include "support/ScriptedUserInterface.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Every test gets its own fixture, so widths, columns and recorded boxes never carry over from one
// test to the next. Within a test the catalogue is the shared state: a dialog is opened on it, OK
// writes into it, and the checks read it back by attribute id.
class ColumnSettingsTest : public testing::Test {
protected:
    // The order given here is the order of the top rows: File Name is row 0, Title row 1 and Size
    // row 2. Tests that use bare row numbers depend on it.
    void SetUp() override { SetSelected(catalogue, {FILE_NAME, TITLE, FILE_SIZE}); }

    // The dialog shown and active, so that focus moves as a user's would.
    std::unique_ptr<CAttributeSelectorDialog> Open(bool outlook = false)
    {
        auto dialog = std::make_unique<CAttributeSelectorDialog>(nullptr, catalogue, outlook);
        dialog->show();
        dialog->activateWindow();
        // In a window that is not active, setFocus only remembers the widget and sends no focus
        // events, so leaving the width edit would go unnoticed. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static QTreeWidget& List(QWidget& dialog) { return *Control<QTreeWidget>(&dialog, IDC_COLUMN_LIST); }
    static QLineEdit& Width(QWidget& dialog) { return *Control<QLineEdit>(&dialog, IDC_COLUMN_WIDTH); }
    static QPushButton& Button(QWidget& dialog, int id) { return *Control<QPushButton>(&dialog, id); }

    // Matches the whole text of the first column, case included, and gives -1 if no row has it. A
    // row number is good only until the next move, so look it up again afterwards.
    static int RowOf(QWidget& dialog, const QString& name)
    {
        QTreeWidget& list = List(dialog);
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            if (list.topLevelItem(row)->text(0) == name)
                return row;
        return -1;
    }
    // The focus moves before the current row does, so a width edit that is being left still
    // belongs to the old row.
    static void Select(QWidget& dialog, int row)
    {
        QTreeWidget& list = List(dialog);
        list.setFocus();
        list.setCurrentItem(list.topLevelItem(row));
    }
    // Takes names from the top until it has count of them. With checkedOnly, unchecked rows are
    // skipped and do not use up the count, so asking for 10 and getting 3 proves that only three
    // rows are checked.
    static QStringList Names(QWidget& dialog, int count, bool checkedOnly = false)
    {
        QTreeWidget& list = List(dialog);
        QStringList names;
        for (int row = 0; row < list.topLevelItemCount() && names.size() < count; ++row)
            if (!checkedOnly || list.topLevelItem(row)->checkState(0) == Qt::Checked)
                names << list.topLevelItem(row)->text(0);
        return names;
    }
    // Sets the box on the item itself, so the row need not be selected and the Show and Hide
    // buttons play no part.
    static void SetChecked(QWidget& dialog, int row, bool checked)
    {
        List(dialog).topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    // Replaces the text by key presses and leaves the focus in the edit, so the caller decides how
    // the entry ends: by moving the focus or by Enter. Delete comes first because an empty text
    // sends no keys at all, and the old width would otherwise remain.
    static void TypeWidth(QWidget& dialog, const QString& text)
    {
        QLineEdit& edit = Width(dialog);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
    }

    // Collects the boxes that are raised, so a test can click a button that gets refused and read
    // the text afterwards, with no handler waiting for a modal box.
    testsupport::ScriptedUserInterface ui;
    AttributeTemplate catalogue{DefaultTemplateName};
};

// Pins the starting state the other tests build on: first the shown columns in their own order,
// then the rest by rising id.
TEST_F(ColumnSettingsTest, ListsTheShownColumnsCheckedThenEveryOtherAttributeById)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->objectName(), QString::number(IDD_COLUMN_SETTINGS));
    EXPECT_EQ(dialog->windowTitle(), "Column Settings");
    QTreeWidget& list = List(*dialog);
    // 227 attributes less the 24 internal ones.
    ASSERT_EQ(list.topLevelItemCount(), 203);
    EXPECT_EQ(Names(*dialog, 10, true), QStringList({"File Name", "Title", "Size"}));
    EXPECT_EQ(Names(*dialog, 5), QStringList({"File Name", "Title", "Size", "Type", "Location"}));
    std::vector<int32_t> restIds;
    // Row 3 is the first after the three shown columns. The id of a row is kept under Qt::UserRole
    // in its first column.
    for (int row = 3; row < list.topLevelItemCount(); ++row)
        restIds.push_back(list.topLevelItem(row)->data(0, Qt::UserRole).toInt());
    EXPECT_TRUE(std::is_sorted(restIds.begin(), restIds.end()));
    EXPECT_EQ(list.topLevelItem(1)->text(1), "Summary");
    EXPECT_EQ(list.topLevelItem(RowOf(*dialog, "Media_Title"))->text(1), "Media");
    EXPECT_EQ(list.topLevelItem(RowOf(*dialog, "Client"))->text(1), "Custom");
    EXPECT_EQ(RowOf(*dialog, "Tree Path"), -1);
    EXPECT_EQ(list.columnCount(), 2);

    // Row 0 is selected: its width in the edit, nothing to move, show or hide.
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
    EXPECT_EQ(Width(*dialog).text(), "130");
    for (const int id : {IDC_COLUMN_MOVE_UP, IDC_COLUMN_MOVE_DOWN, IDC_COLUMN_SHOW, IDC_COLUMN_HIDE})
        EXPECT_FALSE(Button(*dialog, id).isEnabled()) << id;
    EXPECT_TRUE(Button(*dialog, IDC_COLUMN_ADD_ATTRIBUTE).isEnabled());
    auto* category = Control<QComboBox>(dialog.get(), IDC_COLUMN_CATEGORY);
    QStringList categories;
    for (int index = 0; index < category->count(); ++index)
        categories << category->itemText(index);
    EXPECT_EQ(categories,
              QStringList({"All", "Custom", "General", "Media", "Others", "Outlook", "PDF", "Statistics", "Summary"}));
    // "All" must stay at index 0, since the category test returns to it by index and not by name.
    EXPECT_EQ(category->currentIndex(), 0);
}

// The lower bound depends on the row: File Name may not go below 100, other columns not below 5,
// and 999 is the top for both. An entry within the range keeps its text, so "0042" stays on screen
// while 42 is stored; an empty entry becomes 5.
TEST_F(ColumnSettingsTest, LeavingTheWidthEditClampsTheWidthOfTheSelectedRow)
{
    struct Case {
        const char* row;
        const char* typed;
        const char* shown;
        int32_t stored;
    };
    for (const Case& c :
         {Case{"File Name", "3", "100", 100}, Case{"Size", "3", "5", 5}, Case{"Size", "2000", "999", 999},
          Case{"File Name", "2000", "999", 999}, Case{"Title", "0042", "0042", 42}, Case{"Title", "", "5", 5}}) {
        // The dialog is new for each case but the catalogue is not: the third case opens with Size
        // at 5, as the second one stored it. This does not matter, because TypeWidth replaces the
        // whole text.
        auto dialog = Open();
        const int row = RowOf(*dialog, c.row);
        Select(*dialog, row);
        TypeWidth(*dialog, c.typed);
        // This move of the focus is what triggers the clamp. A click() on OK does not take the
        // focus, so without this line OK would meet the raw text.
        List(*dialog).setFocus();
        EXPECT_EQ(Width(*dialog).text(), c.shown) << c.row << " " << c.typed;
        EXPECT_EQ(List(*dialog).currentItem(), List(*dialog).topLevelItem(row));
        Button(*dialog, IDC_COLUMN_OK).click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(catalogue.FindDefinition(IdOf(catalogue, c.row))->GetPixelWidth(), c.stored)
            << c.row << " " << c.typed;
        // Clamping on leaving the edit is silent; only OK answers a bad width with a box.
        EXPECT_TRUE(ui.Shown().empty());
    }
}

TEST_F(ColumnSettingsTest, EnterInTheWidthEditAppliesItAndKeepsTheDialogOpen)
{
    CAttributeSelectorDialog dialog(nullptr, catalogue, false);
    // Starts as false, so the test also fails if the handler below never runs.
    bool openAfterEnter = false;
    QString shownAfterEnter;
    // The handler has to be registered before DoModal, which returns only once the handler has
    // closed the dialog.
    WhenModal<CAttributeSelectorDialog>([&](CAttributeSelectorDialog* shown) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        Select(*shown, RowOf(*shown, "Size"));
        TypeWidth(*shown, "250");
        QTest::keyClick(&Width(*shown), Qt::Key_Return);
        // Read while the dialog is still running: after DoModal it is closed in either case, and
        // the check would say nothing about Enter.
        openAfterEnter = shown->isVisible();
        shownAfterEnter = Width(*shown).text();
        EXPECT_TRUE(List(*shown).hasFocus());
        // Another row shows its own width.
        Select(*shown, RowOf(*shown, "Title"));
        EXPECT_EQ(Width(*shown).text(), "130");
        Button(*shown, IDC_COLUMN_OK).click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(shownAfterEnter, "250");
    EXPECT_EQ(catalogue.FindDefinition(FILE_SIZE)->GetPixelWidth(), 250);
}

TEST_F(ColumnSettingsTest, SelectAndClearByCategoryNeverTouchFileName)
{
    auto dialog = Open();
    auto* category = Control<QComboBox>(dialog.get(), IDC_COLUMN_CATEGORY);
    // File Name is unchecked by hand first, so that a Select which touched it would show up as a
    // checked box.
    SetChecked(*dialog, 0, false);
    category->setCurrentIndex(category->findText("Media"));
    Button(*dialog, IDC_COLUMN_SELECT).click();
    QTreeWidget& list = List(*dialog);
    int media = 0;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem& item = *list.topLevelItem(row);
        // Select adds to the checks and removes none: Title and Size are outside Media but keep
        // the check they started with.
        const bool expected = item.text(1) == "Media" || item.text(0) == "Title" || item.text(0) == "Size";
        EXPECT_EQ(item.checkState(0) == Qt::Checked, expected) << item.text(0).toStdString();
        media += item.text(1) == "Media" ? 1 : 0;
    }
    // The number also guards the loop above, which would pass just as well if no row had the
    // category Media.
    EXPECT_EQ(media, 97);
    category->setCurrentIndex(0);
    Button(*dialog, IDC_COLUMN_CLEAR).click();
    // The limit of 300 is above the 203 rows, so it cuts nothing off and the list holds every
    // checked row.
    EXPECT_TRUE(Names(*dialog, 300, true).isEmpty());
    category->setCurrentIndex(category->findText("Summary"));
    Button(*dialog, IDC_COLUMN_SELECT).click();
    EXPECT_EQ(Names(*dialog, 300, true).size(), 9);
    // File Name stays the first column whatever its box says.
    Button(*dialog, IDC_COLUMN_OK).click();
    const std::vector<int32_t> shown = SelectedIds(catalogue);
    // Nine checked rows plus File Name, which is still unchecked, make ten.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), FILE_NAME);
}

TEST_F(ColumnSettingsTest, MovesShowAndHideKeepFileNameOnTop)
{
    auto dialog = Open();
    QTreeWidget& list = List(*dialog);
    Select(*dialog, 1);
    EXPECT_FALSE(Button(*dialog, IDC_COLUMN_MOVE_UP).isEnabled());
    // Called directly because click() does nothing on a disabled button. It shows that the move
    // itself also refuses to lift row 1 above File Name.
    dialog->MoveRow(true);
    EXPECT_EQ(Names(*dialog, 3), QStringList({"File Name", "Title", "Size"}));
    EXPECT_TRUE(Button(*dialog, IDC_COLUMN_HIDE).isEnabled());
    EXPECT_FALSE(Button(*dialog, IDC_COLUMN_SHOW).isEnabled());

    Button(*dialog, IDC_COLUMN_MOVE_DOWN).click();
    EXPECT_EQ(Names(*dialog, 3), QStringList({"File Name", "Size", "Title"}));
    // The selection follows the moved row, which is why the Hide below acts on Title and not on
    // Size.
    EXPECT_EQ(list.currentItem()->text(0), "Title");
    Button(*dialog, IDC_COLUMN_HIDE).click();
    EXPECT_EQ(list.currentItem()->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(Button(*dialog, IDC_COLUMN_SHOW).isEnabled());

    // Location begins at row 4, as hiding Title only cleared its box and moved nothing. Three
    // steps up take it from 4 to 3, 2 and 1, the highest place below File Name.
    Select(*dialog, RowOf(*dialog, "Location"));
    Button(*dialog, IDC_COLUMN_SHOW).click();
    for (int step = 0; step < 3; ++step)
        Button(*dialog, IDC_COLUMN_MOVE_UP).click();
    EXPECT_FALSE(Button(*dialog, IDC_COLUMN_MOVE_UP).isEnabled());
    EXPECT_EQ(Names(*dialog, 4), QStringList({"File Name", "Location", "Size", "Title"}));

    Select(*dialog, list.topLevelItemCount() - 1);
    EXPECT_FALSE(Button(*dialog, IDC_COLUMN_MOVE_DOWN).isEnabled());
    EXPECT_TRUE(Button(*dialog, IDC_COLUMN_MOVE_UP).isEnabled());
    Button(*dialog, IDC_COLUMN_OK).click();
    // Checked rows are stored in the order of the list. Title still sits in row 3 but is
    // unchecked, so it is left out.
    EXPECT_EQ(SelectedIds(catalogue), (std::vector<int32_t>{FILE_NAME, FILE_LOCATION, FILE_SIZE}));
}

// OK is all or nothing: with a bad width it must not store the other changes either, and the
// dialog stays open.
TEST_F(ColumnSettingsTest, ARefusedWidthLeavesTheCatalogueAsItWas)
{
    struct Case {
        const char* typed;
        const char* box;
    };
    for (const Case& c :
         {Case{"2000", "Please enter an integer between 5 and 999."},
          Case{"3", "Please enter an integer between 5 and 999."}, Case{"", "Please enter a positive integer."}}) {
        // The recorder lives as long as the test, so boxes from the case before would be counted
        // again without this.
        ui.Clear();
        auto dialog = Open();
        // A second change, valid by itself. If OK wrote the columns before it checked the width,
        // Title would be missing from the catalogue below.
        SetChecked(*dialog, RowOf(*dialog, "Title"), false);
        Select(*dialog, RowOf(*dialog, "Size"));
        // A width typed without leaving the edit, then OK by its key, as Alt+O does.
        Width(*dialog).setText(QString::fromLatin1(c.typed));
        // Nothing has left the edit, so no clamp has run and OK sees the text as it is: "2000" and
        // "3" get the range box, an empty text gets a box of its own.
        Button(*dialog, IDC_COLUMN_OK).click();
        EXPECT_EQ(ui.TextsOf("box"), std::vector<std::string>{c.box}) << c.typed;
        // Stops the test here if there is no box, because front() on an empty list is undefined.
        ASSERT_FALSE(ui.Shown().empty());
        EXPECT_EQ(ui.Shown().front().caption, "Quiddex");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(SelectedIds(catalogue), (std::vector<int32_t>{FILE_NAME, TITLE, FILE_SIZE})) << c.typed;
        EXPECT_EQ(catalogue.FindDefinition(FILE_SIZE)->GetPixelWidth(), 130);
        Button(*dialog, IDC_COLUMN_CANCEL).click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

TEST_F(ColumnSettingsTest, AddedCustomAttributesComeBackCheckedAsTheLastShownRows)
{
    // Taken before anything is added: new attributes get the count as their id, so the two below
    // become count and count + 1.
    const int32_t count = catalogue.GetCount();
    auto dialog = Open();
    // Registered before the click, since the click opens the second dialog and comes back only
    // when that one is closed.
    WhenCustomDialogAdds({{"First", "Text"}, {"Second", "Date"}});
    Button(*dialog, IDC_COLUMN_ADD_ATTRIBUTE).click();
    EXPECT_EQ(Names(*dialog, 10, true), QStringList({"File Name", "Title", "Size", "First", "Second"}));
    // Row 3 comes right after the three shown columns, so the new rows are placed with those and
    // not at the end of the whole list.
    EXPECT_EQ(List(*dialog).topLevelItem(3)->text(1), "Custom");
    Button(*dialog, IDC_COLUMN_OK).click();
    EXPECT_EQ(SelectedIds(catalogue), (std::vector<int32_t>{FILE_NAME, TITLE, FILE_SIZE, count, count + 1}));
    EXPECT_EQ(catalogue.FindDefinition(count)->GetValueType(), 128u);
    EXPECT_EQ(catalogue.FindDefinition(count + 1)->GetValueType(), 512u);
}

TEST_F(ColumnSettingsTest, AnOutlookResultCannotAddAttributes)
{
    auto dialog = Open(true);
    EXPECT_FALSE(Button(*dialog, IDC_COLUMN_ADD_ATTRIBUTE).isEnabled());
}

} // namespace
