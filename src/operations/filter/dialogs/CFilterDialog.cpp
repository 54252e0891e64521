/*
 * Shows a Filter as two lists of condition rows and writes them back on OK. The constructor builds
 * both levels and fills them from the filter; Add, Modify, Delete and Clear All then change only
 * the rows held by the two ConditionRowEditors. accept() gathers the rows and options with
 * CollectRows and hands them to ApplyFilterRows, which reports what it could not take. Levels are
 * indexed from 0 in the code but titled LEVEL-1 and LEVEL-2. The dialog holds references to the
 * filter and the catalogue, so both must outlive it.
 */
#include "operations/filter/dialogs/CFilterDialog.h"
#include "platform/widgets/NamedWidget.h"

#include "operations/filter/dialogs/AnchorFilterSettings.h"
#include "ResourceIds.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/UserInterface.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Index 0 serves LEVEL-1 and index 1 LEVEL-2; within an entry the ids are matched to the members
// of ConditionControlIds by position alone.
constexpr std::array<ConditionControlIds, 2> LevelIds = {{
    {IDC_FILTER1_FIELD, IDC_FILTER1_OPERATOR, IDC_FILTER1_LOW, IDC_FILTER1_LOW_PICKER, IDC_FILTER1_HIGH,
     IDC_FILTER1_HIGH_PICKER, IDC_FILTER1_LIST},
    {IDC_FILTER2_FIELD, IDC_FILTER2_OPERATOR, IDC_FILTER2_LOW, IDC_FILTER2_LOW_PICKER, IDC_FILTER2_HIGH,
     IDC_FILTER2_HIGH_PICKER, IDC_FILTER2_LIST},
}};
// BuildLevel reads these by position: Add, Delete, Modify, Clear All.
constexpr std::array<std::array<int, 4>, 2> ButtonIds = {{
    {IDC_FILTER1_ADD, IDC_FILTER1_DELETE, IDC_FILTER1_MODIFY, IDC_FILTER1_CLEAR_ALL},
    {IDC_FILTER2_ADD, IDC_FILTER2_DELETE, IDC_FILTER2_MODIFY, IDC_FILTER2_CLEAR_ALL},
}};

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    // Push buttons in a QDialog are auto-default, so Enter could press whichever of them has the
    // focus. Switching this off leaves Enter to the OK button, which is made the default.
    button->setAutoDefault(false);
    return button;
}

void Show(const RowCheck& check, QWidget* owner)
{
    // A check can come back without a message; no box appears then.
    if (!check.Message.empty())
        ShowMessageBox(check.Title, check.Message, owner);
}

// The level's radio value: All when the level exists with All, else Any.
bool LevelIsAll(const ConditionList* level)
{
    return level != nullptr && level->GetMode() == MatchMode::All;
}

} // namespace

CFilterDialog::CFilterDialog(QWidget* parent, Filter& filter, AttributeTemplate& catalogue)
    : QDialog(parent), filter_(filter), catalogue_(catalogue),
      level1Any_(Named(new QRadioButton(QStringLiteral("ANY"), this), IDC_FILTER1_ANY)),
      level1All_(Named(new QRadioButton(QStringLiteral("ALL"), this), IDC_FILTER1_ALL)),
      level2Any_(Named(new QRadioButton(QStringLiteral("ANY"), this), IDC_FILTER2_ANY)),
      level2All_(Named(new QRadioButton(QStringLiteral("ALL"), this), IDC_FILTER2_ALL)),
      or_(Named(new QRadioButton(QStringLiteral("OR"), this), IDC_FILTER_OR)),
      and_(Named(new QRadioButton(QStringLiteral("AND"), this), IDC_FILTER_AND)),
      nextLevel_(Named(new QCheckBox(QStringLiteral("Add &Next Level"), this), IDC_FILTER_NEXT_LEVEL)),
      removeEmpty_(Named(new QCheckBox(QStringLiteral("Remove Empty Folders"), this), IDC_FILTER_REMOVE_EMPTY))
{
    setObjectName(QString::number(IDD_FILTER));
    setWindowTitle(QStringLiteral("Filter"));
    if (parent != nullptr)
        setWindowIcon(parent->window()->windowIcon());
    // Radio buttons with the same parent exclude one another in Qt. Without a group for each pair,
    // choosing ANY for one level would clear the choice of the other level and of OR/AND. The
    // groups must exist before the first setChecked below.
    for (auto [a, b] : {std::pair{level1Any_, level1All_}, {level2Any_, level2All_}, {or_, and_}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
    }
    (LevelIsAll(filter.GetLevel(0)) ? level1All_ : level1Any_)->setChecked(true);
    (LevelIsAll(filter.GetLevel(1)) ? level2All_ : level2Any_)->setChecked(true);
    (filter.GetCombination() == LevelCombination::And ? and_ : or_)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    // BuildLevel also fills editors_ and buttons_ for its level, so both calls must come before
    // any rows are filled or buttons updated.
    layout->addWidget(BuildLevel(0, "LEVEL-1", level1Any_, level1All_));
    auto* between = new QHBoxLayout;
    between->addWidget(nextLevel_);
    between->addWidget(new QLabel(QStringLiteral("Must Satisfy   Level - 1"), this));
    between->addWidget(or_);
    between->addWidget(and_);
    between->addWidget(new QLabel(QStringLiteral("Level - 2"), this));
    between->addStretch();
    layout->addLayout(between);
    layout->addWidget(BuildLevel(1, "LEVEL-2", level2Any_, level2All_));

    auto* load = Button(this, "&Load", IDC_FILTER_LOAD);
    auto* save = Button(this, "&Save", IDC_FILTER_SAVE);
    // As designed, nothing enables the filter file buttons of this dialog.
    load->setEnabled(false);
    save->setEnabled(false);
    // Not made with Button(), since this one is to answer Enter.
    auto* ok = Named(new QPushButton(QStringLiteral("&OK"), this), IDC_FILTER_OK);
    ok->setDefault(true);
    auto* cancel = Button(this, "&Cancel", IDC_FILTER_CANCEL);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(removeEmpty_);
    bottom->addStretch();
    for (QPushButton* button : {load, save, ok, cancel})
        bottom->addWidget(button);
    layout->addLayout(bottom);
    connect(load, &QPushButton::clicked, this, [this] { Load(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(ok, &QPushButton::clicked, this, &CFilterDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(nextLevel_, &QCheckBox::toggled, this, [this] { ApplyNextLevelState(); });

    // toggled fires only when the state changes. If the filter has a second level,
    // ApplyNextLevelState already runs from here and needs editors_[1]; if not, the unticked box
    // stays silent, which is why the constructor calls it once more at the end.
    nextLevel_->setChecked(filter.GetSecondLevel());
    editors_[0]->FillRows(RowsOfLevel(filter.GetLevel(0)));
    editors_[1]->FillRows(RowsOfLevel(filter.GetLevel(1)));
    removeEmpty_->setChecked(filter.GetRemoveEmptyFolders());
    // Only level 0 is needed here, as ApplyNextLevelState updates the buttons of level 1 itself.
    UpdateButtons(0);
    ApplyNextLevelState();
}

// Creates the group box of one level and enters its editor and buttons under `level`. The radio
// buttons come from the constructor, because their checked state is set there and read later by
// CollectRows; here they are only placed.
QWidget* CFilterDialog::BuildLevel(std::size_t level, const char* title, QRadioButton* any, QRadioButton* all)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), this);
    auto* editor = new ConditionRowEditor(*this, catalogue_, ConditionDialog::Filter, LevelIds[level]);
    editors_[level] = editor;
    const auto& ids = ButtonIds[level];
    LevelButtons& buttons = buttons_[level];
    // Filled by position, so the order must match the members of LevelButtons as well as
    // ButtonIds.
    buttons = {Button(box, "&Add", ids[0]), Button(box, "&Delete", ids[1]), Button(box, "&Modify", ids[2]),
               Button(box, "&Clear All", ids[3])};
    auto* grid = new QGridLayout(box);
    auto* mode = new QHBoxLayout;
    mode->addWidget(new QLabel(QStringLiteral("Must Satisfy"), box));
    mode->addWidget(any);
    mode->addWidget(new QLabel(QStringLiteral("/"), box));
    mode->addWidget(all);
    mode->addWidget(new QLabel(QStringLiteral("Conditions"), box));
    mode->addStretch();
    grid->addLayout(mode, 0, 0, 1, 6);
    editor->PlaceControls(*grid, 1, 4);
    // The buttons stand below one another in rows 3 to 6 of column 5, the last of the six columns
    // that the mode line spans.
    int row = 3;
    for (QPushButton* button : {buttons.Add, buttons.Delete, buttons.Modify, buttons.ClearAll})
        grid->addWidget(button, row++, 5);
    // `level` is captured by value because the handlers run long after this call has returned.
    connect(buttons.Add, &QPushButton::clicked, this, [this, level] { AddOrModify(level, false); });
    connect(buttons.Modify, &QPushButton::clicked, this, [this, level] { AddOrModify(level, true); });
    connect(buttons.Delete, &QPushButton::clicked, this, [this, level] {
        editors_[level]->DeleteMarkedRow();
        changed_ = true;
        UpdateButtons(level);
    });
    connect(buttons.ClearAll, &QPushButton::clicked, this, [this, level] {
        editors_[level]->ClearRows();
        changed_ = true;
        UpdateButtons(level);
    });
    // Delete and Modify depend on the marked row, so each selection has to update the buttons.
    editor->OnRowSelected = [this, level] { UpdateButtons(level); };
    return box;
}

// Runs the dialog until it is closed and translates Qt's result into IDOK or IDCANCEL; closing the
// window counts as a cancel.
int CFilterDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Puts the entry controls into the list, as a new row or over the marked one. Nothing happens when
// the entry is unedited, or when Modify finds no marked row.
void CFilterDialog::AddOrModify(std::size_t level, bool modify)
{
    ConditionRowEditor& editor = *editors_[level];
    if (!editor.IsEdited() || (modify && editor.MarkedRow() == nullptr))
        return;
    changed_ = true;
    std::string low = editor.EntryRow().LowValue;
    std::string high = editor.EntryRow().HighValue;
    const RowCheck check = CheckFilterRow(editor.SelectedField(), editor.SelectedCode(), low, high);
    if (check.Valid) {
        // The checked texts go back into the edits before EntryRow() is read again, so the stored
        // row holds the same texts that passed the check.
        editor.LowEdit()->setText(QString::fromStdString(low));
        editor.HighEdit()->setText(QString::fromStdString(high));
        if (modify)
            editor.OverwriteRow(editor.MarkedRow(), editor.EntryRow());
        else
            editor.AppendRow(editor.EntryRow());
    } else {
        Show(check, this);
    }
    UpdateButtons(level);
    // Comes last, after the edits have been written. It also runs after a refusal, so a second
    // click on an unchanged entry returns at the top instead of repeating the message.
    editor.SetEdited(false);
}

// Derives the state of the four buttons from the rows, the marked row and, for level 1, the
// next-level box. With the box ticked, two rows and none marked, Add and Clear All are enabled
// while Delete and Modify are not.
void CFilterDialog::UpdateButtons(std::size_t level)
{
    const ConditionRowEditor& editor = *editors_[level];
    // While the editor is refreshing, the buttons keep their state; whoever changes rows must
    // update them afterwards.
    if (editor.IsRefreshing())
        return;
    const LevelButtons& buttons = buttons_[level];
    const bool on = level == 0 || nextLevel_->isChecked();
    const bool rows = editor.RowCount() > 0;
    buttons.Add->setEnabled(on);
    buttons.Delete->setEnabled(on && rows && editor.MarkedRow() != nullptr);
    buttons.Modify->setEnabled(on && rows && editor.MarkedRow() != nullptr);
    buttons.ClearAll->setEnabled(on && rows);
}

// Switches the controls of the second level and the OR/AND choice with the box. The rows are left
// alone, so unticking and ticking it again brings back the same list.
void CFilterDialog::ApplyNextLevelState()
{
    const bool on = nextLevel_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{or_, and_, level2Any_, level2All_})
        control->setEnabled(on);
    editors_[1]->SetControlsEnabled(on);
    UpdateButtons(1);
}

// Takes a snapshot of the controls without touching the filter. The rows of the second level are
// included even when the box is unticked; AddNextLevel tells ApplyFilterRows whether it was.
FilterDialogRows CFilterDialog::CollectRows() const
{
    FilterDialogRows rows;
    rows.Level1 = editors_[0]->Rows();
    rows.Level2 = editors_[1]->Rows();
    rows.Level1Any = level1Any_->isChecked();
    rows.AddNextLevel = nextLevel_->isChecked();
    rows.CombinationOr = or_->isChecked();
    rows.Level2Any = level2Any_->isChecked();
    rows.RemoveEmptyFolders = removeEmpty_->isChecked();
    return rows;
}

// Overrides QDialog::accept, so OK and Enter both pass through here. Every message is shown, and
// one that keeps the dialog open is not undone by a later one that would not.
void CFilterDialog::accept()
{
    bool stay = false;
    for (const std::string& message : ApplyFilterRows(CollectRows(), catalogue_, filter_)) {
        ShowMessageBox(FilterErrorTitle, message, this);
        // A full level drops its remaining rows; any other refusal is for the user to mend.
        stay = stay || message != FailedToAddCondition;
    }
    // Ends exec() with Accepted, which DoModal returns as IDOK.
    if (!stay)
        QDialog::accept();
}

void CFilterDialog::Load()
{
    std::string refusal;
    bool loaded = true;
    if (changed_) {
        const BoxAnswer answer = TheUserInterface().ShowBox(
            "Save Filter", "You have made changes to your filter settings.\nDo you want to save the changes ?", this,
            BoxButtons::YesNo, BoxIcon::Question);
        if (answer == BoxAnswer::Yes) {
            if (!filter_.Save(this, AnchorFilterFileSettings(), &refusal))
                ShowMessageBox(FilterErrorTitle, "Failed to save filter.\n Please try again\n" + refusal, this);
        } else {
            loaded = filter_.Load(this, AnchorFilterFileSettings(), &refusal);
        }
    } else {
        loaded = filter_.Load(this, AnchorFilterFileSettings(), &refusal);
    }
    if (!loaded)
        ShowMessageBox(FilterErrorTitle, "Failed to load filter.\n Please try again\n" + refusal, this);
    nextLevel_->setChecked(filter_.GetSecondLevel());
    editors_[0]->FillRows(RowsOfLevel(filter_.GetLevel(0)));
    editors_[1]->FillRows(RowsOfLevel(filter_.GetLevel(1)));
    removeEmpty_->setChecked(filter_.GetRemoveEmptyFolders());
}

void CFilterDialog::Save()
{
    // filter_.Save writes the filter and not the controls, so the rows have to be put into it
    // first.
    ApplyFilterRows(CollectRows(), catalogue_, filter_);
    std::string refusal;
    if (!filter_.Save(this, AnchorFilterFileSettings(), &refusal))
        ShowMessageBox(FilterErrorTitle, "Failed to save filter.\n Please try again\n" + refusal, this);
}

// Edits `filter` in place and returns IDOK or IDCANCEL. `owner` is cast without a check, so it
// must be a QWidget or null; the dialog lives only for this call.
int EditDocumentFilter(Filter& filter, AttributeTemplate& catalogue, WindowHandle owner)
{
    CFilterDialog dialog(static_cast<QWidget*>(owner), filter, catalogue);
    return dialog.DoModal();
}
