/*
 * Edits the visible columns of a catalogue in a checkable list and writes the result back on OK.
 * FillList turns the catalogue into rows, and from then on checks, order and widths live in the
 * rows alone. Signals from the list lead to OnItemChanged, which copies the row's width into the
 * edit and refreshes the buttons; filling_ mutes this path while code changes rows itself. The
 * event filter on the edit sends a typed width back to the current row when focus leaves. OnOK
 * checks the edit first, then ApplySelection rebuilds the selected list from the rows.
 */
#include "app/dialogs/settings/CAttributeSelectorDialog.h"

#include "ResourceIds.h"
#include "app/boxes/QtUserInterface.h"
#include "app/dialogs/settings/CCustomPropertyAdd.h"
#include "app/dialogs/settings/SortedByText.h"
#include "app/documents/AppServices.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/values/NameCompare.h"
#include "platform/text/Parse32.h"
#include "platform/widgets/QtText.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MessageBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// Column 0 of a row carries two hidden values: the attribute id under Qt::UserRole and the width
// under this role. The width is kept as text, ready to be put into the edit.
constexpr int WidthRole = Qt::UserRole + 1;
constexpr int32_t MinWidth = 5;
constexpr int32_t MaxWidth = 999;
constexpr int32_t MinFileNameWidth = 100;
// Width text is cut to this many characters before it is converted to a number, both in ApplyWidth
// and in ApplySelection.
constexpr int WidthTextLength = 49;

constexpr const char* Explanation = "Check the columns that you would like to make visible in the view. Use the "
                                    "Move Up and Move Down  buttons to reorder the columns.";
// CheckByCategory compares these words with the text in the Category column, so they must match
// what ColumnCategoryName returns, apart from case.
constexpr std::array<const char*, 9> Categories = {"All",   "General", "Summary", "Statistics", "PDF",
                                                   "Media", "Outlook", "Others",  "Custom"};

int32_t RowId(const QTreeWidgetItem& row)
{
    return row.data(0, Qt::UserRole).toInt();
}

QString RowWidth(const QTreeWidgetItem& row)
{
    return row.data(0, WidthRole).toString();
}

bool IsChecked(const QTreeWidgetItem& row)
{
    return row.checkState(0) == Qt::Checked;
}

// Column 1 holds the category text that CheckByCategory reads, so the column order here is part of
// that method's logic. Single selection lets the buttons and the width edit work on one current
// row.
QTreeWidget* MakeList(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::number(IDC_COLUMN_LIST));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Category")});
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->setColumnWidth(0, 150);
    list->setColumnWidth(1, 57);
    list->setMinimumSize(300, 220);
    return list;
}

QLineEdit* MakeWidthEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(IDC_COLUMN_WIDTH));
    edit->setAlignment(Qt::AlignRight);
    // The validator restricts typing to digits but lets the field be empty and sets no range.
    // Limits are applied later, by ApplyWidth and WidthRefusal. The edit is the validator's parent
    // and frees it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(60);
    return edit;
}

QComboBox* MakeCategoryCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(IDC_COLUMN_CATEGORY));
    // Sorting puts All ahead of the other words, which is why CheckByCategory can treat index 0 as
    // every category.
    for (const std::string& text : SortedTexts({Categories.begin(), Categories.end()}))
        combo->addItem(ToQString(text));
    combo->setCurrentIndex(0);
    return combo;
}

} // namespace

std::string_view ColumnCategoryName(uint32_t category)
{
    // A category without a word of its own is shown as Default. That word is missing from
    // Categories, so such rows can be checked or cleared in bulk only through All.
    const std::string_view word = category == AttributeCategory::Internal ? "" : AttributeCategoryWord(category);
    return word.empty() ? "Default" : word;
}

CAttributeSelectorDialog::CAttributeSelectorDialog(QWidget* parent, AttributeTemplate& catalogue, bool outlookResult)
    : QDialog(parent), Template(catalogue), m_list(MakeList(this)), m_width(MakeWidthEdit(this)),
      m_category(MakeCategoryCombo(this)), m_moveUp(AddButton(IDC_COLUMN_MOVE_UP, "Move &Up")),
      m_moveDown(AddButton(IDC_COLUMN_MOVE_DOWN, "Move &Down")), m_show(AddButton(IDC_COLUMN_SHOW, "&Show")),
      m_hide(AddButton(IDC_COLUMN_HIDE, "&Hide")), m_addAttribute(AddButton(IDC_COLUMN_ADD_ATTRIBUTE, "A&dd Attribute"))
{
    setObjectName(QString::number(IDD_COLUMN_SETTINGS));
    setWindowTitle(QStringLiteral("Column Settings"));
    setWindowIcon(GetAppIcon());
    QPushButton* apply = AddButton(IDC_COLUMN_APPLY_WIDTH, "...");
    // As the default button, this one takes the Enter key pressed in the width edit, so Enter
    // applies the width instead of closing the dialog.
    apply->setDefault(true);
    apply->setMaximumWidth(apply->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    QPushButton* select = AddButton(IDC_COLUMN_SELECT, "S&elect");
    QPushButton* clear = AddButton(IDC_COLUMN_CLEAR, "C&lear");
    QPushButton* ok = AddButton(IDC_COLUMN_OK, "&OK");
    QPushButton* cancel = AddButton(IDC_COLUMN_CANCEL, "&Cancel");

    connect(m_moveUp, &QPushButton::clicked, this, [this] { MoveRow(true); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { MoveRow(false); });
    // Show and Hide share one slot that flips the check. This works because UpdateButtons enables
    // only the one that fits the row's present state.
    connect(m_show, &QPushButton::clicked, this, &CAttributeSelectorDialog::ToggleCheck);
    connect(m_hide, &QPushButton::clicked, this, &CAttributeSelectorDialog::ToggleCheck);
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    connect(apply, &QPushButton::clicked, this, [this] {
        // WidthTouched is set when the edit gains focus, so pressing the button before the edit
        // was ever entered does nothing. It is cleared last, after the focus has gone back to the
        // list.
        if (!WidthTouched)
            return;
        ApplyWidth();
        FocusRow(SelectionMark());
        WidthTouched = false;
    });
    connect(select, &QPushButton::clicked, this, [this] { CheckByCategory(true); });
    connect(clear, &QPushButton::clicked, this, [this] { CheckByCategory(false); });
    connect(m_addAttribute, &QPushButton::clicked, this, &CAttributeSelectorDialog::OnAddAttribute);
    connect(ok, &QPushButton::clicked, this, &CAttributeSelectorDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_width->installEventFilter(this);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {m_moveUp, m_moveDown, m_show, m_hide})
        moves->addWidget(button);
    moves->addStretch();
    auto* widthLine = new QHBoxLayout;
    widthLine->addWidget(new QLabel(QStringLiteral("The selected Column should be"), this));
    widthLine->addWidget(m_width);
    widthLine->addWidget(apply);
    widthLine->addWidget(new QLabel(QStringLiteral("pixels wide"), this));
    widthLine->addStretch();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* categoryLine = new QHBoxLayout;
    categoryLine->addWidget(new QLabel(QStringLiteral("Choose Category"), this));
    categoryLine->addWidget(m_category);
    categoryLine->addWidget(select);
    categoryLine->addWidget(clear);
    auto* endLine = new QHBoxLayout;
    endLine->addWidget(m_addAttribute);
    endLine->addStretch();
    endLine->addWidget(ok);
    endLine->addWidget(cancel);
    auto* explanation = new QLabel(QString::fromLatin1(Explanation), this);
    explanation->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(explanation, 0, 0, 1, 2);
    layout->addWidget(m_list, 1, 0);
    layout->addLayout(moves, 1, 1);
    layout->addLayout(widthLine, 2, 0, 1, 2);
    layout->addWidget(line, 3, 0, 1, 2);
    layout->addLayout(categoryLine, 4, 0, 1, 2);
    layout->addLayout(endLine, 5, 0, 1, 2);

    // The list is filled with signals muted, so FocusRow(0) is what first brings a width into the
    // edit, through currentItemChanged. UpdateButtons is still called for the case of an empty
    // list, where no row becomes current.
    FillList();
    FocusRow(0);
    UpdateButtons();
    m_addAttribute->setEnabled(!outlookResult);
}

QPushButton* CAttributeSelectorDialog::AddButton(int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::number(id));
    return button;
}

int CAttributeSelectorDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Returns the index of the current row, or -1 when there is none; callers must expect the -1.
int CAttributeSelectorDialog::SelectionMark() const
{
    QTreeWidgetItem* current = m_list->currentItem();
    return current != nullptr ? m_list->indexOfTopLevelItem(current) : -1;
}

void CAttributeSelectorDialog::FocusRow(int row)
{
    m_list->setFocus();
    // An index outside the list yields a null item, so passing the -1 of SelectionMark only moves
    // the focus.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

// The shown columns first, checked, in their order; then every other listable attribute in id
// order. A missing definition ends the list with the rows made so far.
void CAttributeSelectorDialog::FillList()
{
    // Creating a row sets its data and check state, and each of these steps emits itemChanged. The
    // flag keeps those signals from overwriting the edit; it is cleared after the catch block, so
    // an exception cannot leave it set.
    filling_ = true;
    m_list->clear();
    Template.ResetCursor();
    try {
        for (const AttributeTemplateNode* node = Template.GetSelectedHead(); node != nullptr;
             node = node->GetNextSelected())
            if (node->GetDefinition().GetCategory() != AttributeCategory::Internal)
                AddRow(&node->GetDefinition(), true);
        // Selected attributes already have a row from the first loop and are skipped here. A null
        // definition is let through on purpose, because AddRow turns it into the exception that
        // ends the list.
        for (int32_t id = 0; id < Template.GetCount(); ++id) {
            const AttributeDefinition* definition = Template.FindDefinition(id);
            if (!Template.IsSelected(id)
                && (definition == nullptr || definition->GetCategory() != AttributeCategory::Internal))
                AddRow(definition, false);
        }
    } catch (const Exception&) {
        // Logged where it was raised.
    }
    filling_ = false;
}

void CAttributeSelectorDialog::AddRow(const AttributeDefinition* definition, bool checked)
{
    if (definition == nullptr)
        throw Exception("Attribute Not Found", ExceptionSeverity::Fatal, __FILE__, __LINE__);
    auto* row = new QTreeWidgetItem(
        m_list, {ToQString(definition->GetDisplayName()), ToQString(ColumnCategoryName(definition->GetCategory()))});
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setData(0, Qt::UserRole, definition->GetId());
    row->setData(0, WidthRole, QString::number(definition->GetPixelWidth()));
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CAttributeSelectorDialog::OnItemChanged(QTreeWidgetItem* item)
{
    // The item is null when the current row disappears, for example when the list is cleared.
    if (filling_ || item == nullptr)
        return;
    const QString width = RowWidth(*item);
    if (!width.isEmpty())
        m_width->setText(width);
    UpdateButtons();
}

void CAttributeSelectorDialog::UpdateButtons()
{
    const int mark = SelectionMark();
    // Row 0 is File Name, which can be neither moved nor hidden, so all four buttons go off.
    if (mark == 0) {
        for (QPushButton* button : {m_moveUp, m_moveDown, m_show, m_hide})
            button->setEnabled(false);
        return;
    }
    const int rows = m_list->topLevelItemCount();
    if (rows == 0)
        return;
    const QTreeWidgetItem* row = m_list->topLevelItem(mark);
    const bool checked = row != nullptr && IsChecked(*row);
    // Row 1 cannot move up because row 0 is reserved, and the last row cannot move down. With five
    // rows, mark 1 disables Move Up, mark 4 disables Move Down, and marks 2 and 3 allow both.
    m_moveUp->setEnabled(mark != 1);
    m_moveDown->setEnabled(mark != rows - 1);
    m_hide->setEnabled(checked);
    m_show->setEnabled(!checked);
}

void CAttributeSelectorDialog::ToggleCheck()
{
    // Changing the check emits itemChanged, and OnItemChanged then swaps which of Show and Hide is
    // enabled.
    if (QTreeWidgetItem* row = m_list->topLevelItem(SelectionMark()))
        row->setCheckState(0, IsChecked(*row) ? Qt::Unchecked : Qt::Checked);
    m_list->setFocus();
}

// File Name keeps row 0: nothing moves onto it or away from it.
void CAttributeSelectorDialog::MoveRow(bool up)
{
    m_list->setFocus();
    const int mark = SelectionMark();
    const int neighbour = up ? mark - 1 : mark + 1;
    // A mark of -1 or 0 stops here, and so does row 1 moving up, whose neighbour would be 0.
    if (mark <= 0 || neighbour <= 0 || neighbour >= m_list->topLevelItemCount())
        return;
    // Taking the current row out makes another row current, whose width would otherwise be loaded
    // into the edit.
    filling_ = true;
    QTreeWidgetItem* row = m_list->takeTopLevelItem(mark);
    // The index is right for both directions although the row has already been taken out. Moving
    // row 2 down lets the old row 3 slide to 2, and inserting at 3 places the moved row after it.
    m_list->insertTopLevelItem(neighbour, row);
    filling_ = false;
    FocusRow(neighbour);
    UpdateButtons();
}

void CAttributeSelectorDialog::ApplyWidth()
{
    const std::string typed = ToUtf8(m_width->text().left(WidthTextLength));
    const int32_t value = platform::text::Atoi32(typed);
    const int mark = SelectionMark();
    // The upper limit holds for every row, the lower one depends on the row: 100 for File Name and
    // 5 for the others. Typing 1500 gives 999, typing 50 gives 100 on row 0 but stays 50 on row 3,
    // and typing 2 on row 3 gives 5.
    int32_t width = std::min(value, MaxWidth);
    if (mark == 0)
        width = std::max(width, MinFileNameWidth);
    else if (mark > 0)
        width = std::max(width, MinWidth);
    // The edit is rewritten only if the limit changed the number, so the user sees the width that
    // was really stored.
    if (width != value)
        m_width->setText(QString::number(width));
    if (QTreeWidgetItem* row = m_list->topLevelItem(mark)) {
        // Storing the width emits itemChanged as well; it is muted because the edit already shows
        // this value.
        filling_ = true;
        row->setData(0, WidthRole, QString::number(width));
        filling_ = false;
    }
}

void CAttributeSelectorDialog::CheckByCategory(bool checked)
{
    const int chosen = m_category->currentIndex();
    if (chosen < 0)
        return;
    m_list->setFocus();
    const std::string category = ToUtf8(m_category->currentText());
    // Starts at 1 so that File Name keeps its check whatever category is chosen.
    for (int index = 1; index < m_list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = m_list->topLevelItem(index);
        if (chosen == 0 || EqualsIgnoringCase(ToUtf8(row->text(1)), category))
            row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void CAttributeSelectorDialog::OnAddAttribute()
{
    CCustomPropertyAdd dialog(this, Template);
    if (dialog.DoModal() != IDOK)
        return;
    // The accepted dialog has put its new attributes into the catalogue and its selected list, so
    // refilling from there shows them as checked rows.
    FillList();
    UpdateButtons();
}

// The new shown order is the list's order, File Name first whatever its box says; every row's
// width goes to its definition.
void CAttributeSelectorDialog::ApplySelection()
{
    // An empty list would otherwise wipe the catalogue's selection down to File Name.
    if (m_list->topLevelItemCount() == 0)
        return;
    // The selected list is rebuilt from nothing, so the order of the AppendSelected calls becomes
    // the column order. With checked rows File Name, 8, 3 and an unchecked 5 between them, the
    // result is File Name, 8, 3.
    Template.ClearSelected();
    Template.AppendSelected(FILE_NAME);
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem& row = *m_list->topLevelItem(index);
        const int32_t id = RowId(row);
        // Widths are stored for unchecked rows too, so a hidden column keeps its width for the
        // next time it is shown.
        if (AttributeDefinition* definition = Template.FindDefinition(id))
            definition->SetPixelWidth(platform::text::Atoi32(ToUtf8(RowWidth(row).left(WidthTextLength))));
        // File Name was appended before the loop; without this test it would be listed twice if
        // its row is checked.
        if (id != FILE_NAME && IsChecked(row))
            Template.AppendSelected(id);
    }
}

std::string CAttributeSelectorDialog::WidthRefusal() const
{
    const std::string text = ToUtf8(m_width->text().trimmed());
    const platform::text::Parsed<std::uint32_t> parsed = platform::text::StrToULong32(text);
    // The whole text must be consumed by the parser. Testing for zero consumed characters first
    // also keeps front() from being called on an empty text. A leading minus is refused here,
    // whatever the parser makes of it.
    if (parsed.consumed == 0 || parsed.consumed != text.size() || text.front() == '-')
        return "Please enter a positive integer.";
    // Checks the general range only: 3 and 1000 are refused, 5 and 999 pass. The higher minimum of
    // File Name is applied by ApplyWidth.
    if (parsed.overflow || parsed.value < MinWidth || parsed.value > MaxWidth)
        return "Please enter an integer between 5 and 999.";
    return {};
}

void CAttributeSelectorDialog::OnOK()
{
    // The width is checked before anything is written, so a refused width leaves the catalogue
    // as it was.
    if (const std::string refusal = WidthRefusal(); !refusal.empty()) {
        ShowMessageBox("Quiddex", refusal, ToHandle(this));
        m_width->setFocus();
        m_width->selectAll();
        return;
    }
    ApplySelection();
    accept();
}

bool CAttributeSelectorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_width) {
        // Gaining focus only notes that the edit was used. Losing it commits the text to the
        // current row, so a typed width is kept without pressing the button. The event is still
        // passed on, since the edit needs it for its own focus handling.
        if (event->type() == QEvent::FocusIn)
            WidthTouched = true;
        else if (event->type() == QEvent::FocusOut)
            ApplyWidth();
    }
    return QDialog::eventFilter(watched, event);
}
