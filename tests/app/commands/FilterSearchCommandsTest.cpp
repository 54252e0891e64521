// Data > Filter... and Data > Search... on an inspected tree, driven through the dialogs' controls
// and their pickers; each opens a new document window over its result.
#include "app/ApplicationFixture.h"

#include "app/views/CLeftView.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/dialogs/CFilterDialog.h"
#include "operations/filter/dialogs/CSearchDialog.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

namespace Op = ConditionOperator;

namespace {

// Drives the Filter and Search dialogs on an inspected tree and checks the document window each
// one opens over its result. SetUp inspects the tree and keeps its window in source, which the
// commands read from and the tests compare with. A test registers a step with WhenModal first and
// triggers the menu action afterwards, since the step runs while the action is still blocked in
// the dialog. Values needed later are captured by reference and checked once the action returns.
// Two of the tests finish by closing source and browsing the new window, to show that the result
// stands on its own.
class FilterSearchCommandsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use source
        // without checking it again.
        ASSERT_TRUE(app->InitInstance(0));
        InspectTree();
        source = Frame().ActiveChild();
        ASSERT_NE(source, nullptr);
    }

    // Selects by the data stored with the entry, not by its label or position, so reordering the
    // list does not disturb the tests. A missing entry is a fatal failure, but it leaves only this
    // helper: the calling step goes on with the old selection.
    static void Choose(QWidget* dialog, int comboId, int data)
    {
        auto* combo = Control<QComboBox>(dialog, comboId);
        const int index = combo->findData(data);
        ASSERT_GE(index, 0) << comboId << " has no entry " << data;
        combo->setCurrentIndex(index);
    }

    // Answers the next box with OK and remembers its text.
    void ExpectBox(QString& text)
    {
        // Only registers the answer, so it must be called before the click that raises the box.
        // The caller's string is written later, when the box appears, and must still exist then.
        WhenModal<QMessageBox>([&text](QMessageBox* box) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    }

    // Runs the picker behind the button: the step sees the picker dialog, then OK is pressed.
    static void Pick(QWidget* dialog, int buttonId, int okId, const std::function<void(QWidget*)>& step)
    {
        // Everything is captured by copy because the step is stored and run later, inside the
        // click below. The picker closes through its own OK button, whose id differs from picker
        // to picker.
        WhenModalShows([=](QWidget* picker) {
            step(picker);
            Control<QPushButton>(picker, okId)->click();
        });
        Control<QPushButton>(dialog, buttonId)->click();
    }

    // Lists the direct children only, in tree order. A node without children gives an empty list,
    // and the order matters to callers because they compare whole lists.
    static QStringList Children(const TreeNode& node)
    {
        QStringList names;
        for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
            names << QString::fromUtf8(child->GetName().data(), static_cast<qsizetype>(child->GetName().size()));
        // The byte count is passed along with the pointer, so the conversion does not depend on a
        // terminating zero.
        return names;
    }

    // Closes the source window, then walks every tree item of the new one and lists each.
    void BrowseAfterClosingTheSource(CChildFrame* opened)
    {
        // Callers make this their last step, as source is not to be used once its window is
        // closed.
        source->CloseWindow();
        // Lets the pending events of the close run, so that the count below sees one window left.
        QApplication::processEvents();
        ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
        QTreeWidget* tree = opened->GetTreeView();
        // The iterator visits nested items too, not just the top level. Making each one current
        // forces the window to list it from its own data after the source is gone, and the pane
        // text shows that this happened.
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            tree->setCurrentItem(*it);
            QApplication::processEvents();
            EXPECT_FALSE(opened->PaneText(2).isEmpty());
        }
        opened->GetListView()->ShowAllFiles();
    }

    CChildFrame* source = nullptr;
};

TEST_F(FilterSearchCommandsTest, FilterDialogBuildsTwoLevelsThroughItsControlsAndOpensTheFilteredTree)
{
    // Declared outside the step, because the box inside the dialog fills it.
    QString refusal;
    WhenModal<CFilterDialog>([&](CFilterDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Filter");
        EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_FILTER_REMOVE_EMPTY)->isChecked());
        // Load starts disabled, and so does Add of the second level until the next-level box is
        // checked further down.
        EXPECT_FALSE(Control<QPushButton>(dialog, IDC_FILTER_LOAD)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, IDC_FILTER2_ADD)->isEnabled());
        // A text row without its value is refused.
        Choose(dialog, IDC_FILTER1_FIELD, FILE_NAME);
        Choose(dialog, IDC_FILTER1_OPERATOR, Op::Containing);
        // Registered before Add, which raises the refusal while the click is still running.
        ExpectBox(refusal);
        Control<QPushButton>(dialog, IDC_FILTER1_ADD)->click();
        EXPECT_EQ(refusal, "Please Enter A Proper Low Value");
        // Size Between 1 KB and 2 MB through the size picker.
        Choose(dialog, IDC_FILTER1_FIELD, FILE_SIZE);
        Choose(dialog, IDC_FILTER1_OPERATOR, Op::Between);
        // With a size field the value cannot be typed, so the tests go through the picker to fill
        // it.
        EXPECT_FALSE(Control<QLineEdit>(dialog, IDC_FILTER1_LOW)->isEnabled());
        Pick(dialog, IDC_FILTER1_LOW_PICKER, IDC_SIZE_OK, [](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), QString::number(IDD_INPUT_SIZE));
            EXPECT_TRUE(Control<QRadioButton>(picker, IDC_SIZE_KB)->isChecked());
            Control<QLineEdit>(picker, IDC_SIZE_EDIT)->setText("1");
        });
        // The picker hands back number and unit as one text: 1 with KB becomes "1 KB", and 2 with
        // MB becomes "2 MB" for the high value.
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_FILTER1_LOW)->text(), "1 KB");
        Pick(dialog, IDC_FILTER1_HIGH_PICKER, IDC_SIZE_OK, [](QWidget* picker) {
            EXPECT_TRUE(Control<QLineEdit>(picker, IDC_SIZE_EDIT)->text().isEmpty())
                << "the empty edit clears the text";
            Control<QLineEdit>(picker, IDC_SIZE_EDIT)->setText("2");
            Control<QRadioButton>(picker, IDC_SIZE_MB)->setChecked(true);
        });
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_FILTER1_HIGH)->text(), "2 MB");
        Control<QPushButton>(dialog, IDC_FILTER1_ADD)->click();
        // Pressed twice on purpose: the row is already in the list and nothing in the controls has
        // changed since.
        Control<QPushButton>(dialog, IDC_FILTER1_ADD)->click();
        auto* list1 = Control<QTreeWidget>(dialog, IDC_FILTER1_LIST);
        ASSERT_EQ(list1->topLevelItemCount(), 1) << "a second Add without a change adds nothing";
        EXPECT_EQ(list1->topLevelItem(0)->text(1), "Between");
        // A row added, modified, deleted; Clear All on an empty list stays off.
        Choose(dialog, IDC_FILTER1_FIELD, FILE_COUNT);
        Control<QLineEdit>(dialog, IDC_FILTER1_LOW)->setText("3");
        Control<QPushButton>(dialog, IDC_FILTER1_ADD)->click();
        ASSERT_EQ(list1->topLevelItemCount(), 2);
        // Modify rewrites the row just added, at index 1, from the current controls: its value
        // goes from 3 to 4 and the size row at index 0 is left alone. Delete then removes one row,
        // which brings the list back to the size condition.
        Control<QLineEdit>(dialog, IDC_FILTER1_LOW)->setText("4");
        Control<QPushButton>(dialog, IDC_FILTER1_MODIFY)->click();
        EXPECT_EQ(list1->topLevelItem(1)->text(2), "4");
        Control<QPushButton>(dialog, IDC_FILTER1_DELETE)->click();
        ASSERT_EQ(list1->topLevelItemCount(), 1);
        // Level 2: Last Modified After a date from the calendar, combined with AND.
        Control<QCheckBox>(dialog, IDC_FILTER_NEXT_LEVEL)->setChecked(true);
        EXPECT_TRUE(Control<QPushButton>(dialog, IDC_FILTER2_ADD)->isEnabled());
        Control<QRadioButton>(dialog, IDC_FILTER_AND)->setChecked(true);
        Choose(dialog, IDC_FILTER2_FIELD, FILE_MODIFY_DATE);
        Choose(dialog, IDC_FILTER2_OPERATOR, Op::GreaterThan);
        Pick(dialog, IDC_FILTER2_LOW_PICKER, IDC_CALENDER_OK, [](QWidget* picker) {
            EXPECT_EQ(picker->windowTitle(), "Calender");
            picker->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2001, 2, 3));
        });
        // The picked date is written as year, month and day with leading zeros, so 3 February 2001
        // reads 2001/02/03.
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_FILTER2_LOW)->text(), "2001/02/03");
        Control<QPushButton>(dialog, IDC_FILTER2_ADD)->click();
        EXPECT_EQ(Control<QTreeWidget>(dialog, IDC_FILTER2_LIST)->topLevelItemCount(), 1);
        Control<QPushButton>(dialog, IDC_FILTER_OK)->click();
    });
    // The steps above run inside this call, and it returns after the dialog has been accepted and
    // the result window opened.
    Frame().FindAction("Data/Filter...")->trigger();
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    CChildFrame* opened = Frame().ActiveChild();
    ASSERT_NE(opened, source);
    const InspectionResult& result = *opened->GetDocument().GetResult();
    EXPECT_EQ(result.GetOrigin(), ResultOrigin::Filter);
    // The result window shares the template of the source document, not merely an equal one.
    EXPECT_EQ(opened->GetDocument().Template.Get(), source->GetDocument().Template.Get());
    // Of the root's children only big.bin passes both levels, a size from 1 KB to 2 MB and a
    // change after the chosen date. Folders left without a match are gone because the remove-empty
    // box was left checked.
    EXPECT_EQ(Children(*result.GetRoot()), QStringList({"big.bin"}));
    // The filter is kept on the source document, not on the window it produced, which is why the
    // dialog can show it again there.
    const Filter& kept = *source->GetDocument().DocumentFilter;
    EXPECT_TRUE(kept.GetSecondLevel());
    EXPECT_EQ(kept.GetCombination(), LevelCombination::And);

    // The dialog opens again on the source document with its filter as rows.
    Frame().MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
    // The command acts on the active window, and after the first run that is the result. Source
    // therefore has to be brought forward, through the sub-window that holds it.
    ASSERT_EQ(Frame().ActiveChild(), source);
    WhenModal<CFilterDialog>([&](CFilterDialog* dialog) {
        EXPECT_EQ(Control<QTreeWidget>(dialog, IDC_FILTER1_LIST)->topLevelItem(0)->text(2), "1 KB");
        EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_FILTER_NEXT_LEVEL)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_FILTER_AND)->isChecked());
        // Clears the rows in the dialog only. The count checked after Cancel shows that the
        // document's filter was not edited in place.
        Control<QPushButton>(dialog, IDC_FILTER1_CLEAR_ALL)->click();
        EXPECT_FALSE(Control<QPushButton>(dialog, IDC_FILTER1_CLEAR_ALL)->isEnabled());
        Control<QPushButton>(dialog, IDC_FILTER_CANCEL)->click();
    });
    Frame().FindAction("Data/Filter...")->trigger();
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(source->GetDocument().DocumentFilter->GetLevel(0)->GetCount(), 1) << "Cancel leaves the filter";
    BrowseAfterClosingTheSource(opened);
}

// A typed value is kept whole, trimmed, in the box, the row and the condition; the pickers and
// the Search dialog hold 49 characters.
TEST_F(FilterSearchCommandsTest, FilterKeepsALongTypedValueWhole)
{
    // Sixty letters and the eleven characters of the ending make 71, well past the 49 that the
    // pickers hold.
    const QString value = QString(60, QLatin1Char('m')) + QStringLiteral(" middle.doc");
    WhenModal<CFilterDialog>([&](CFilterDialog* dialog) {
        Choose(dialog, IDC_FILTER1_FIELD, FILE_NAME);
        Choose(dialog, IDC_FILTER1_OPERATOR, Op::Containing);
        // Two spaces in front and one behind must be gone after Add, while the space inside the
        // value has to survive.
        Control<QLineEdit>(dialog, IDC_FILTER1_LOW)->setText(QStringLiteral("  ") + value + QStringLiteral(" "));
        Control<QPushButton>(dialog, IDC_FILTER1_ADD)->click();
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_FILTER1_LOW)->text(), value);
        auto* list = Control<QTreeWidget>(dialog, IDC_FILTER1_LIST);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(2), value);
        Control<QPushButton>(dialog, IDC_FILTER_OK)->click();
    });
    Frame().FindAction("Data/Filter...")->trigger();
    const ConditionList* level = source->GetDocument().DocumentFilter->GetLevel(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(QString::fromStdString(level->GetCondition(0)->GetLowValueText()), value);
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    // Containing looks for the value inside the name, not the reverse, so middle.doc does not
    // match although the value ends with it.
    EXPECT_TRUE(Children(*Frame().ActiveChild()->GetDocument().GetResult()->GetRoot()).isEmpty())
        << "no name holds the whole value";
}

TEST_F(FilterSearchCommandsTest, SearchRefusesASeventhRowThenFindsTheMatchingNodes)
{
    QString refusal;
    // Recorded inside the step, because the dialog no longer exists when the action returns.
    bool stayedOpen = false;
    WhenModal<CSearchDialog>([&](CSearchDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Search");
        auto* low = Control<QLineEdit>(dialog, IDC_SEARCH_LOW);
        auto* list = Control<QTreeWidget>(dialog, IDC_SEARCH_LIST);
        Control<QPushButton>(dialog, IDOK)->click();
        EXPECT_TRUE(dialog->isVisible()) << "OK without rows does nothing";
        Choose(dialog, IDC_SEARCH_FIELD, FILE_NAME);
        Choose(dialog, IDC_SEARCH_OPERATOR, Op::Containing);
        for (int i = 0; i < 6; ++i) {
            // Setting the same text again is no change for the line edit, and Add ignores an
            // unchanged row. Clearing first makes every pass count as an edit, so six equal rows
            // are added.
            low->clear();
            low->setText("a");
            Control<QPushButton>(dialog, IDC_SEARCH_ADD)->click();
        }
        Control<QPushButton>(dialog, IDC_SEARCH_ADD)->click();
        ASSERT_EQ(list->topLevelItemCount(), 6) << "Add without a change adds nothing";
        // The seventh row takes its time from the clock.
        Choose(dialog, IDC_SEARCH_FIELD, FILE_MODIFY_TIME);
        Choose(dialog, IDC_SEARCH_OPERATOR, Op::GreaterThan);
        EXPECT_FALSE(low->isEnabled());
        Pick(dialog, IDC_SEARCH_LOW_PICKER, IDC_CLOCK_OK,
             [](QWidget* picker) { picker->findChild<QTimeEdit*>()->setTime(QTime(1, 2, 3)); });
        EXPECT_EQ(low->text(), "01:02:03");
        Control<QPushButton>(dialog, IDC_SEARCH_ADD)->click();
        // Add itself accepts the seventh row; the limit of six shows only when OK is pressed.
        ASSERT_EQ(list->topLevelItemCount(), 7);
        ExpectBox(refusal);
        Control<QPushButton>(dialog, IDOK)->click();
        // Read straight after the refused OK: the dialog must still be open so that a row can be
        // deleted and OK tried again.
        stayedOpen = dialog->isVisible();
        Control<QPushButton>(dialog, IDC_SEARCH_DELETE)->click();
        ASSERT_EQ(list->topLevelItemCount(), 6);
        Control<QPushButton>(dialog, IDOK)->click();
    });
    Frame().FindAction("Data/Search...")->trigger();
    EXPECT_EQ(refusal, "Failed To Add Condition.");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
    CChildFrame* opened = Frame().ActiveChild();
    const InspectionResult& result = *opened->GetDocument().GetResult();
    EXPECT_EQ(result.GetOrigin(), ResultOrigin::Search);
    EXPECT_EQ(result.GetRoot()->GetName(), "Search Results");
    // A result made in memory has no location: no empty brackets in its title.
    EXPECT_EQ(opened->windowTitle(), "Search Results");
    // These are the names in the tree that contain an "a". The others, such as inner, big.bin and
    // x.txt, do not, and the root Tree does not either.
    EXPECT_EQ(Children(*result.GetRoot()), QStringList({"alpha", "beta", "small.txt"}));
    EXPECT_EQ(opened->GetDocument().InspectionKind, 1);
    BrowseAfterClosingTheSource(opened);
}

} // namespace
