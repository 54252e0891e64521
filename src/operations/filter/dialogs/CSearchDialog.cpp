/*
 * Collects the conditions of a search and hands them to ApplySearchRows when OK is pressed. The
 * row editor runs the entry controls and the list, while the dialog adds the entry to the list,
 * deletes the marked row and keeps the buttons in step. The filter is not touched before accept
 * passes the rows on, and an empty list or a refusal keeps the dialog open.
 */
#include "operations/filter/dialogs/CSearchDialog.h"

#include "ResourceIds.h"
#include "shared/boxes/MessageBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Filled by position: the low and the high id are each followed by the id of their picker.
constexpr ConditionControlIds SearchIds = {IDC_SEARCH_FIELD,      IDC_SEARCH_OPERATOR, IDC_SEARCH_LOW,
                                           IDC_SEARCH_LOW_PICKER, IDC_SEARCH_HIGH,     IDC_SEARCH_HIGH_PICKER,
                                           IDC_SEARCH_LIST};

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSearchDialog::CSearchDialog(QWidget* parent, Filter& filter, AttributeTemplate& catalogue)
    : QDialog(parent), filter_(filter), catalogue_(catalogue),
      editor_(new ConditionRowEditor(*this, catalogue, ConditionDialog::Search, SearchIds)),
      add_(Button(this, "&Add", IDC_SEARCH_ADD)), delete_(Button(this, "&Delete", IDC_SEARCH_DELETE))
{
    setObjectName(QString::number(IDD_SEARCH));
    setWindowTitle(QStringLiteral("Search"));
    if (parent != nullptr)
        setWindowIcon(parent->window()->windowIcon());
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = Button(this, "Cancel", IDCANCEL);
    auto* grid = new QGridLayout(this);
    // The labels take row 0, the entry row 1 and the list rows 2 to 4, which leaves column 5
    // beside the list for Add and Delete and row 5 for OK and Cancel.
    editor_->PlaceControls(*grid, 0, 3);
    grid->addWidget(add_, 2, 5);
    grid->addWidget(delete_, 3, 5);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 5, 0, 1, 6);
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(delete_, &QPushButton::clicked, this, [this] {
        editor_->DeleteMarkedRow();
        UpdateButtons();
    });
    connect(ok, &QPushButton::clicked, this, &CSearchDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    editor_->OnRowSelected = [this] {
        if (!editor_->IsEdited())
            UpdateButtons();
    };
    editor_->SetEdited(false);
}

int CSearchDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CSearchDialog::Add()
{
    // The flag is dropped after an append, so a second click without a new change adds no
    // duplicate row.
    if (!editor_->IsEdited())
        return;
    editor_->AppendRow(editor_->EntryRow());
    editor_->SetEdited(false);
    UpdateButtons();
}

void CSearchDialog::UpdateButtons()
{
    add_->setEnabled(true);
    delete_->setEnabled(editor_->RowCount() > 0 && editor_->MarkedRow() != nullptr);
}

void CSearchDialog::accept()
{
    // Only listed rows count: an entry that was typed but not added is left out.
    const std::vector<ConditionRow> rows = editor_->Rows();
    if (rows.empty())
        return;
    if (const std::optional<std::string> refusal = ApplySearchRows(rows, catalogue_, filter_)) {
        ShowMessageBox(FilterErrorTitle, *refusal, this);
        return;
    }
    QDialog::accept();
}

int EditSearch(Filter& filter, AttributeTemplate& catalogue, WindowHandle owner)
{
    // The cast is unchecked, so the owner must be a QWidget or null.
    CSearchDialog dialog(static_cast<QWidget*>(owner), filter, catalogue);
    return dialog.DoModal();
}
