/*
 * Runs the two-level filter dialog over a FilterDlgState, which owns the working copy that the
 * widgets only mirror. Button handlers pass the user's input to the state, then redraw from it
 * through Refresh or ShowLines, so the lists show what the state holds. Selecting a line copies
 * its condition into the entry controls, and Add or Modify reads them back as a ConditionEntry.
 * Two flags steer this: quiet_ mutes handlers while code changes the combo boxes and lists, and
 * Edited in each level records whether the entry controls differ from the line last shown. The
 * constructor must build a level before connecting and filling it.
 */
#include "operations/filter/dialogs/FilterDlgProc.h"

#include "operations/filter/dialogs/AnchorFilterSettings.h"
#include "ResourceIds.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/dialogs/SaveFilterDlgProc.h"
#include "operations/filter/dialogs/ValuePickers.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Op = ConditionOperator;

namespace {

// The resource ids of one level's controls. Ids fills them by position, so the member order here
// and the order of both initialisers must change together.
struct LevelIds {
    int Any, All, ApplyTo, Field, Operator, Low, LowPicker, High, HighPicker, List, Add, Delete, Modify, ClearAll;
};
constexpr std::array<LevelIds, 2> Ids = {{
    {IDC_IFILTER1_ANY, IDC_IFILTER1_ALL, IDC_IFILTER1_APPLY_TO, IDC_IFILTER1_FIELD, IDC_IFILTER1_OPERATOR,
     IDC_IFILTER1_LOW, IDC_IFILTER1_LOW_PICKER, IDC_IFILTER1_HIGH, IDC_IFILTER1_HIGH_PICKER, IDC_IFILTER1_LIST,
     IDC_IFILTER1_ADD, IDC_IFILTER1_DELETE, IDC_IFILTER1_MODIFY, IDC_IFILTER1_CLEAR_ALL},
    {IDC_IFILTER2_ANY, IDC_IFILTER2_ALL, IDC_IFILTER2_APPLY_TO, IDC_IFILTER2_FIELD, IDC_IFILTER2_OPERATOR,
     IDC_IFILTER2_LOW, IDC_IFILTER2_LOW_PICKER, IDC_IFILTER2_HIGH, IDC_IFILTER2_HIGH_PICKER, IDC_IFILTER2_LIST,
     IDC_IFILTER2_ADD, IDC_IFILTER2_DELETE, IDC_IFILTER2_MODIFY, IDC_IFILTER2_CLEAR_ALL},
}};

// Creates a push button that carries its resource id. Auto-default is turned off because QDialog
// would otherwise let Enter in a value field press one of the buttons.
QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    button->setAutoDefault(false);
    return button;
}

// The slot in the Anchor through which a picker takes its starting text and hands back its result.
// Null means the kind has no picker, and OpenPicker then stops before RunPicker is reached.
std::optional<std::string>* PickerText(FilterValueKind kind)
{
    switch (kind) {
    case FilterValueKind::Size: return &TheAnchor->PreFilter.PickerSize;
    case FilterValueKind::Date: return &TheAnchor->PreFilter.PickerDate;
    case FilterValueKind::Time: return &TheAnchor->PreFilter.PickerTime;
    default: return nullptr;
    }
}

// Opens the picker that belongs to the kind. The kinds handled here must match those of
// PickerText, since the picker's answer is read from that slot. 0 counts as no choice.
int RunPicker(FilterValueKind kind, QWidget* owner)
{
    switch (kind) {
    case FilterValueKind::Size: return InputSizeDlgProc(owner);
    case FilterValueKind::Date: return CalenderDlgProc(owner);
    case FilterValueKind::Time: return TimeDlgProc(owner);
    default: return 0;
    }
}

} // namespace

// Builds the state first, so a holder without a filter throws before any widget is made. After
// that the order matters: BuildLevel sets the pointers in levels_, Connect and the filling loops
// use them, and Refresh comes last because it needs the filled combo boxes.
InspectionFilterDialog::InspectionFilterDialog(QWidget* owner, FilterHolder& holder)
    : QDialog(owner),
      state_(std::make_unique<FilterDlgState>(holder, AnchorFilterFileSettings(), *TheInspectionFilters(), this)),
      nextLevel_(Named(new QCheckBox(QStringLiteral("Add Next Level"), this), IDC_IFILTER_NEXT_LEVEL)),
      and_(Named(new QRadioButton(QStringLiteral("And"), this), IDC_IFILTER_AND)),
      or_(Named(new QRadioButton(QStringLiteral("Or"), this), IDC_IFILTER_OR))
{
    setObjectName(QString::number(IDD_INSPECTION_FILTER));
    setWindowTitle(QStringLiteral("Filter"));
    // A fixed-pitch font, so the blank-padded list lines line up as columns.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    setFont(fixed);
    // And and Or get a group of their own. Any and All of each level are grouped separately in
    // BuildLevel, so the three choices stay independent.
    auto* combination = new QButtonGroup(this);
    combination->addButton(and_);
    combination->addButton(or_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildLevel(0));
    auto* between = new QHBoxLayout;
    between->addWidget(nextLevel_);
    between->addWidget(and_);
    between->addWidget(or_);
    between->addWidget(new QLabel(QStringLiteral("Must Satisfy   Level - 1"), this));
    between->addStretch();
    layout->addLayout(between);
    layout->addWidget(BuildLevel(1));

    auto* bottom = new QHBoxLayout;
    auto* save = Button(this, "&Save", IDC_IFILTER_SAVE);
    auto* load = Button(this, "&Load", IDC_IFILTER_LOAD);
    auto* apply = Button(this, "A&pply", IDC_IFILTER_APPLY);
    auto* ok = Button(this, "O&k", IDC_IFILTER_OK);
    auto* cancel = Button(this, "&Cancel", IDC_IFILTER_CANCEL);
    bottom->addStretch();
    for (QPushButton* button : {save, load, apply, ok, cancel})
        bottom->addWidget(button);
    layout->addLayout(bottom);
    connect(save, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            state_->Save(Choices());
            Refresh();
        });
    });
    // The Save or Ignore question is handed over as a callback, so the state decides whether it is
    // asked. Refresh is needed afterwards because the conditions and the choices may both have
    // been replaced.
    connect(load, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            state_->Load(Choices(), [this] { return SaveFilterDlgProc(this); });
            Refresh();
        });
    });
    // The dialog closes only if Ok returns. When it throws, Guarded shows the reason and the
    // dialog stays open with the user's input.
    connect(ok, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            state_->Ok(Choices());
            done(1);
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // Uses clicked, which a setChecked call does not emit, so Refresh can set the box without
    // marking the filter as modified.
    connect(nextLevel_, &QCheckBox::clicked, this, [this] {
        ApplyNextLevel();
        state_->MarkModified();
    });
    for (int level = 0; level < 2; ++level) {
        Connect(level);
        const Level& l = levels_[static_cast<std::size_t>(level)];
        const std::vector<std::string> choices = ApplyToChoices(TheAnchor->PreFilter.PreInspectionMode);
        for (const std::string& choice : choices)
            l.ApplyTo->addItem(ToQString(choice));
        // With two choices the first is preselected, otherwise the third (index 2). Refresh
        // replaces this when the level exists and its stored index fits the list.
        l.ApplyTo->setCurrentIndex(static_cast<int>(choices.size()) == 2 ? 0 : 2);
        QComboBox* fields = l.Field;
        for (const std::string& name : FilterFieldNames(state_->Catalogue()))
            fields->addItem(ToQString(name), fields->count());
        ResetFieldControls(level);
    }
    Refresh();
}

InspectionFilterDialog::~InspectionFilterDialog() = default;

// An exception skips the rest of the handler, so the Refresh or done call after a failing step is
// not reached and the dialog stays open.
template <typename F>
void InspectionFilterDialog::Guarded(F&& handler)
{
    try {
        handler();
    } catch (const Exception& error) {
        ShowMessageBox("Filter", error.Message(), this);
    }
}

// Creates one level's controls, stores their pointers in levels_ and returns the box for the
// caller's layout. No signals are connected here; Connect does that later and relies on these
// pointers.
QWidget* InspectionFilterDialog::BuildLevel(int level)
{
    const LevelIds& ids = Ids[static_cast<std::size_t>(level)];
    auto* box = new QGroupBox(level == 0 ? QStringLiteral("Level - 1") : QStringLiteral("Level - 2"), this);
    Level& l = levels_[static_cast<std::size_t>(level)];
    l.Any = Named(new QRadioButton(QStringLiteral("Any"), box), ids.Any);
    l.All = Named(new QRadioButton(QStringLiteral("All"), box), ids.All);
    auto* mode = new QButtonGroup(box);
    mode->addButton(l.Any);
    mode->addButton(l.All);
    l.ApplyTo = Named(new QComboBox(box), ids.ApplyTo);
    l.ApplyTo->setEditable(true);
    l.ApplyTo->setInsertPolicy(QComboBox::NoInsert);
    l.Field = Named(new QComboBox(box), ids.Field);
    l.Operator = Named(new QComboBox(box), ids.Operator);
    l.Low = Named(new QLineEdit(box), ids.Low);
    l.LowPicker = Button(box, "...", ids.LowPicker);
    l.High = Named(new QLineEdit(box), ids.High);
    l.HighPicker = Button(box, "...", ids.HighPicker);
    l.List = Named(new QListWidget(box), ids.List);
    l.Add = Button(box, "&Add", ids.Add);
    l.Delete = Button(box, "&Delete", ids.Delete);
    l.Modify = Button(box, "&Modify", ids.Modify);
    l.ClearAll = Button(box, "C&lear All", ids.ClearAll);

    auto* grid = new QGridLayout(box);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Must Satisfy"), box));
    top->addWidget(l.Any);
    top->addWidget(l.All);
    top->addWidget(new QLabel(QStringLiteral("Conditions"), box));
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Apply To :"), box));
    top->addWidget(l.ApplyTo);
    grid->addLayout(top, 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Field Name"), box), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Condition"), box), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Low Value"), box), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("High Value"), box), 1, 4);
    grid->addWidget(l.Field, 2, 0);
    grid->addWidget(l.Operator, 2, 1);
    grid->addWidget(l.Low, 2, 2);
    grid->addWidget(l.LowPicker, 2, 3);
    grid->addWidget(l.High, 2, 4);
    grid->addWidget(l.HighPicker, 2, 5);
    grid->addWidget(l.List, 3, 0, 4, 5);
    // The four buttons take rows 3 to 6 of the last column, beside the list, which spans the same
    // four rows.
    int row = 3;
    for (QPushButton* button : {l.Add, l.Delete, l.Modify, l.ClearAll})
        grid->addWidget(button, row++, 5);
    return box;
}

// Connects one level's controls. The handlers capture the level number and look the controls up
// again when they run. Those for the field, operator and list test quiet_, because these signals
// are also emitted when code changes the selection.
void InspectionFilterDialog::Connect(int level)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    connect(l.Field, &QComboBox::currentIndexChanged, this, [this, level] {
        if (!quiet_)
            ChooseField(level);
    });
    connect(l.Operator, &QComboBox::currentIndexChanged, this, [this, level] {
        if (!quiet_)
            ChooseOperator(level);
    });
    // textEdited is emitted for typing but not for setText, so showing a stored condition does not
    // count as an edit. OpenPicker, which uses setText, therefore sets Edited itself.
    for (QLineEdit* edit : {l.Low, l.High})
        connect(edit, &QLineEdit::textEdited, this,
                [this, level] { levels_[static_cast<std::size_t>(level)].Edited = true; });
    connect(l.LowPicker, &QPushButton::clicked, this,
            [this, level] { OpenPicker(level, levels_[static_cast<std::size_t>(level)].Low); });
    connect(l.HighPicker, &QPushButton::clicked, this,
            [this, level] { OpenPicker(level, levels_[static_cast<std::size_t>(level)].High); });
    connect(l.List, &QListWidget::currentRowChanged, this, [this, level] {
        if (!quiet_)
            DisplayLine(level);
    });
    connect(l.Add, &QPushButton::clicked, this, [this, level] { Guarded([=, this] { AddOrModify(level, false); }); });
    connect(l.Modify, &QPushButton::clicked, this, [this, level] { Guarded([=, this] { AddOrModify(level, true); }); });
    connect(l.Delete, &QPushButton::clicked, this, [this, level] { Guarded([=, this] { DeleteLine(level); }); });
    connect(l.ClearAll, &QPushButton::clicked, this, [this, level] { Guarded([=, this] { ClearLevel(level); }); });
}

// Turns the position in the operator combo into a row of the reduced operator table. The combo
// lists only the rows of the field's type, so the type's first row is added: first row 5 and
// position 2 give row 7. Without a chosen operator or a row for the type there is no result.
std::optional<int32_t> InspectionFilterDialog::RowOf(int level) const
{
    const Level& l = levels_[static_cast<std::size_t>(level)];
    const int position = l.Operator->currentIndex();
    const int32_t first = FirstReducedRowOfType(l.Type);
    if (position < 0 || first < 0)
        return std::nullopt;
    return first + position;
}

// Adapts the entry controls to the current field: looks up its type and kind, lists the operators
// of that type and empties both values. A name the catalogue does not know gets type 0 and kind
// Other. Edited ends up true, so callers that merely display something must reset it afterwards.
void InspectionFilterDialog::ChooseField(int level)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    const AttributeTemplateNode* node = state_->Catalogue().FindByDisplayName(ToUtf8(l.Field->currentText()));
    l.Type = node != nullptr ? node->GetDefinition().GetValueType() : 0;
    l.Kind = node != nullptr ? ValueKindOf(node->GetDefinition()) : FilterValueKind::Other;
    // Clearing and refilling the combo changes its index several times; without quiet_ each change
    // would run ChooseOperator on a half-filled list.
    quiet_ = true;
    l.Operator->clear();
    for (const OperatorTableRow& row : ReducedRowsOfType(l.Type))
        l.Operator->addItem(ToQString(std::string(row.OperatorName)), l.Operator->count());
    // Adding the first item to an empty combo selects it. Going back to -1 makes the user choose
    // an operator.
    l.Operator->setCurrentIndex(-1);
    quiet_ = false;
    l.Low->clear();
    l.High->clear();
    l.Low->setEnabled(l.Kind == FilterValueKind::Other);
    l.High->setEnabled(l.Kind == FilterValueKind::Other);
    l.LowPicker->setEnabled(false);
    l.HighPicker->setEnabled(false);
    l.Edited = true;
}

void InspectionFilterDialog::ChooseOperator(int level)
{
    levels_[static_cast<std::size_t>(level)].Edited = true;
    EnableValues(level);
}

// Decides which value controls are usable for the current field and operator. Kind Other is typed
// into the edits, while sizes, dates and times can be entered only through the pickers. IsEmpty
// needs no value and disables all four controls.
void InspectionFilterDialog::EnableValues(int level)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    const std::optional<int32_t> row = RowOf(level);
    // -1 stands for no operator chosen. Typed fields stay open in that case, but the pickers need
    // a real code.
    const int32_t code = row ? ReducedOperatorTable()[static_cast<std::size_t>(*row)].OperatorCode : -1;
    const bool empty = code == Op::IsEmpty;
    const bool typed = l.Kind == FilterValueKind::Other;
    l.Low->setEnabled(!empty && typed);
    l.High->setEnabled(!empty && typed);
    const bool picked = !empty && code >= 0
        && (l.Kind == FilterValueKind::Size || l.Kind == FilterValueKind::Date || l.Kind == FilterValueKind::Time);
    l.LowPicker->setEnabled(picked);
    l.HighPicker->setEnabled(picked && TakesHighValue(code));
}

// Copies the selected condition into the entry controls. The order counts: ChooseField clears the
// operator and the values, so these are set after it, and Edited is reset last because ChooseField
// sets it.
void InspectionFilterDialog::DisplayLine(int level)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    const ConditionList* list = state_->Working().GetLevel(level);
    const ConditionExpr* condition = list != nullptr ? list->GetCondition(l.List->currentRow()) : nullptr;
    if (condition == nullptr)
        return;
    l.Field->setCurrentIndex(l.Field->findText(ToQString(condition->GetFieldName())));
    // Called directly because setCurrentIndex emits nothing when the field is already the current
    // one, and the operators and values must be rebuilt in that case too.
    ChooseField(level);
    const std::optional<int32_t> row = ReducedOperatorRowIndex(condition->GetPropertyType(), condition->GetOperator());
    quiet_ = true;
    // The reverse of RowOf: table row 7 with the type's first row 5 selects position 2. A
    // condition whose operator has no row leaves the combo without a selection.
    l.Operator->setCurrentIndex(row ? *row - FirstReducedRowOfType(l.Type) : -1);
    quiet_ = false;
    EnableValues(level);
    l.Low->setText(condition->HasLowValue() ? ToQString(condition->GetLowValueText()) : QString());
    l.High->setText(condition->HasHighValue() ? ToQString(condition->GetHighValueText()) : QString());
    l.Edited = false;
}

// Puts the entry controls back to the "File Name" field with no operator and no values. The signal
// is muted and ChooseField called once by hand, so the reset also works when that field was
// already selected.
void InspectionFilterDialog::ResetFieldControls(int level)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    quiet_ = true;
    l.Field->setCurrentIndex(l.Field->findText(QStringLiteral("File Name")));
    quiet_ = false;
    ChooseField(level);
    l.Edited = false;
}

// Low and high value share one slot per kind, so the slot is loaded with this edit's text before
// the picker opens; otherwise the picker could start from the other value. The edit changes only
// if the picker returns 1 and leaves a text in the slot.
void InspectionFilterDialog::OpenPicker(int level, QLineEdit* edit)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    std::optional<std::string>* text = PickerText(l.Kind);
    if (text == nullptr)
        return;
    *text = edit->text().isEmpty() ? std::nullopt : std::optional<std::string>(ToUtf8(edit->text()));
    if (RunPicker(l.Kind, this) == 1 && *text) {
        edit->setText(ToQString(**text));
        l.Edited = true;
    }
}

// Reads the entry controls into a ConditionEntry without checking them. With no field selected the
// name keeps its default, with no operator Row is empty, and each value is cut to 259 characters.
ConditionEntry InspectionFilterDialog::EntryOf(int level) const
{
    const Level& l = levels_[static_cast<std::size_t>(level)];
    ConditionEntry entry;
    if (l.Field->currentIndex() >= 0)
        entry.FieldName = ToUtf8(l.Field->currentText());
    entry.Type = l.Type;
    entry.Row = RowOf(level);
    entry.Low = ToUtf8(l.Low->text().left(259));
    entry.High = ToUtf8(l.High->text().left(259));
    return entry;
}

// Does nothing unless the entry was edited, and Modify also needs a selected line. Showing the
// resulting line resets Edited, so a second click on Add does not enter the same condition again.
void InspectionFilterDialog::AddOrModify(int level, bool modify)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    const int selected = l.List->currentRow();
    if (!l.Edited || (modify && selected < 0))
        return;
    ConditionEntry entry = EntryOf(level);
    const bool done = modify ? state_->Modify(level, selected, entry) : state_->Add(level, entry);
    if (!done)
        return;
    // A modified line keeps its row. An added one is selected as the last row: with three lines
    // after the add, that is row 2.
    ShowLines(level, modify ? selected : static_cast<int>(state_->Lines(level).size()) - 1);
    if (modify)
        l.Edited = false;
}

// Removes the selected line and selects the one that moved into its place, or the new last line.
// Deleting row 2 of three leaves two lines and selects row 1. When none is left, the level returns
// to Any and the default field.
void InspectionFilterDialog::DeleteLine(int level)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    const int selected = l.List->currentRow();
    if ((level == 1 && !nextLevel_->isChecked()) || selected < 0 || !state_->Delete(level, selected))
        return;
    const int count = static_cast<int>(state_->Lines(level).size());
    if (count == 0) {
        ShowLines(level, -1);
        l.Any->setChecked(true);
        ResetFieldControls(level);
    } else {
        ShowLines(level, std::min(selected, count - 1));
    }
    l.Edited = false;
}

// If the state declines, the widgets stay as they are. Otherwise they are reset in the same way as
// after deleting the last line.
void InspectionFilterDialog::ClearLevel(int level)
{
    if (!state_->ClearAll(level))
        return;
    ShowLines(level, -1);
    levels_[static_cast<std::size_t>(level)].Any->setChecked(true);
    ResetFieldControls(level);
}

// Lists the level's conditions and selects and displays the given line.
void InspectionFilterDialog::ShowLines(int level, int select)
{
    Level& l = levels_[static_cast<std::size_t>(level)];
    // Clearing the list and setting the row both emit currentRowChanged. They are muted so that
    // DisplayLine runs once, after the list is complete. With select -1 the entry controls keep
    // their content, and the caller resets them if needed.
    quiet_ = true;
    l.List->clear();
    for (const std::string& line : state_->Lines(level))
        l.List->addItem(ToQString(line));
    l.List->setCurrentRow(select);
    quiet_ = false;
    if (select >= 0)
        DisplayLine(level);
    EnableButtons(level);
}

// Level 0 can always take conditions, level 1 only while "Add Next Level" is checked. The other
// three buttons also need at least one line, so this must run after the list has been filled.
void InspectionFilterDialog::EnableButtons(int level)
{
    const Level& l = levels_[static_cast<std::size_t>(level)];
    const bool on = level == 0 || nextLevel_->isChecked();
    const bool lines = l.List->count() > 0;
    l.Add->setEnabled(on);
    l.Delete->setEnabled(on && lines);
    l.Modify->setEnabled(on && lines);
    l.ClearAll->setEnabled(on && lines);
}

// Switches the second level on or off together with And and Or, which join the two levels.
void InspectionFilterDialog::ApplyNextLevel()
{
    const bool on = nextLevel_->isChecked();
    const Level& l = levels_[1];
    for (QWidget* control : std::initializer_list<QWidget*>{and_, or_, l.Any, l.All, l.ApplyTo, l.Field, l.Operator,
                                                            l.Low, l.LowPicker, l.High, l.HighPicker, l.List})
        control->setEnabled(on);
    // The loop has just enabled every value control, so EnableValues must follow to close those
    // that the current field and operator do not use.
    if (on)
        EnableValues(1);
    EnableButtons(1);
}

// Collects the settings that are not conditions. They are read from the widgets when Save, Load or
// Ok runs.
FilterDlgChoices InspectionFilterDialog::Choices() const
{
    FilterDlgChoices choices;
    for (std::size_t level = 0; level < 2; ++level) {
        choices.Any[level] = levels_[level].Any->isChecked();
        // An editable combo can have no current item; its index -1 is passed on as 0.
        choices.ApplyTo[level] = std::max(0, levels_[level].ApplyTo->currentIndex());
    }
    choices.NextLevel = nextLevel_->isChecked();
    choices.Or = or_->isChecked();
    return choices;
}

// Fills the whole dialog from the working copy, as it opens and after every change.
void InspectionFilterDialog::Refresh()
{
    const FilterDlgChoices choices = state_->Choices();
    (choices.Or ? or_ : and_)->setChecked(true);
    nextLevel_->setChecked(choices.NextLevel);
    for (int level = 0; level < 2; ++level) {
        Level& l = levels_[static_cast<std::size_t>(level)];
        const bool exists = state_->Working().GetLevel(level) != nullptr;
        // A stored index beyond the list is ignored: with two choices, index 2 leaves the present
        // selection alone.
        if (exists && choices.ApplyTo[static_cast<std::size_t>(level)] < l.ApplyTo->count())
            l.ApplyTo->setCurrentIndex(choices.ApplyTo[static_cast<std::size_t>(level)]);
        ShowLines(level, exists ? 0 : -1);
        (choices.Any[static_cast<std::size_t>(level)] ? l.Any : l.All)->setChecked(true);
    }
    // Has to come last, because ShowLines may have enabled value controls of the second level that
    // must be off while the level is not in use.
    ApplyNextLevel();
}

// The try block also covers the constructor. The dialog no longer exists when the exception is
// caught, so the message box belongs to the owner.
int FilterDlgProc(QWidget* owner, FilterHolder& holder)
{
    try {
        InspectionFilterDialog dialog(owner, holder);
        return dialog.exec();
    } catch (const Exception& error) {
        ShowMessageBox("Filter", error.Message(), owner);
        return 0;
    }
}
