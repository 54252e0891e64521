/*
 * Edits the list of name parts, and whether names containing them are included or excluded, for
 * either the file-name or the folder-name filter. The constructor binds references to the chosen
 * pair of settings in TheAnchor and copies them into the widgets. Adding and deleting then change
 * only the list widget. Store writes the result back through the references when OK is pressed, so
 * Cancel leaves the settings untouched.
 */
#include "operations/filter/dialogs/NameFilterDlgProc.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/boxes/MemoBox.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Counts the characters taken from the edit, while LongestString limits the UTF-8 bytes of an
// entry. The cut leaves more than 256, so an overlong text is still refused instead of being
// shortened unnoticed.
constexpr int ReadLimit = 259;
constexpr int LongestString = 256;

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// mode_ and strings_ are references into TheAnchor, so it must exist before the dialog opens and
// its PreFilter must outlive the dialog.
NameFilterDialog::NameFilterDialog(QWidget* owner, Target target)
    : QDialog(owner), mode_(target == Target::FileNames ? TheAnchor->PreFilter.FileNameFilterMode
                                                        : TheAnchor->PreFilter.FolderNameFilterMode),
      strings_(target == Target::FileNames ? TheAnchor->PreFilter.FileNameFilters
                                           : TheAnchor->PreFilter.FolderNameFilters),
      caption_(target == Target::FileNames ? "File Name Filter" : "Folder Name Filter"),
      list_(Named(new QListWidget(this), IDC_NAME_LIST)),
      include_(Named(new QRadioButton(QStringLiteral("Include"), this), IDC_NAME_INCLUDE)),
      exclude_(Named(new QRadioButton(QStringLiteral("Exclude"), this), IDC_NAME_EXCLUDE)),
      edit_(Named(new QLineEdit(this), IDC_NAME_EDIT))
{
    setObjectName(QString::number(IDD_NAME_FILTER));
    setWindowTitle(target == Target::FileNames ? QStringLiteral("Filter on File Name")
                                               : QStringLiteral("Filter on Folder Name"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    // The list sorts itself, and Store reads it row by row, so the strings are saved in sorted
    // order and not in the order they were added.
    list_->setSortingEnabled(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* group = new QButtonGroup(this);
    group->addButton(include_);
    group->addButton(exclude_);
    auto* add = Button(this, "&Add Filter", IDC_NAME_ADD);
    auto* remove = Button(this, "&Delete Filter", IDC_NAME_DELETE);
    auto* removeAll = Button(this, "Delete A&ll Filters", IDC_NAME_DELETE_ALL);
    auto* ok = Button(this, "&OK", IDC_NAME_OK);
    // Enter presses OK, even while the edit has the focus, since the other buttons are not
    // auto-default.
    ok->setDefault(true);
    auto* cancel = Button(this, "&Cancel", IDC_NAME_CANCEL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filter Option:"), this), 0, 1);
    grid->addWidget(include_, 1, 1);
    grid->addWidget(exclude_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Name Containing:"), this), 4, 0);
    grid->addWidget(edit_, 5, 0);
    grid->addWidget(add, 5, 1);
    grid->addWidget(remove, 6, 0);
    grid->addWidget(removeAll, 6, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 7, 0, 1, 2);

    connect(add, &QPushButton::clicked, this, [this] { AddString(); });
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems returns a separate
    // list of pointers, so the loop is not disturbed by this.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(list_->selectedItems()); });
    connect(removeAll, &QPushButton::clicked, list_, &QListWidget::clear);
    connect(ok, &QPushButton::clicked, this, [this] {
        Store();
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    // A stored mode other than include or exclude (a settings file can hold one) opens as include.
    (strings_.Count() > 0 && mode_ == NameFilterExclude ? exclude_ : include_)->setChecked(true);
    for (const std::string& text : strings_.Strings())
        list_->addItem(ToQString(text));
}

// Refuses an empty text or one of more than 256 UTF-8 bytes and leaves it in the edit for
// correction. 300 plain letters are cut to 259 and refused; so are 100 characters of three bytes
// each, which make 300 bytes. Duplicates are not filtered out.
void NameFilterDialog::AddString()
{
    const QString text = edit_->text().left(ReadLimit);
    if (text.isEmpty() || ToUtf8(text).size() > static_cast<std::size_t>(LongestString)) {
        MemoBox(caption_, "Containing string can't be null or more than 256 characters", this);
        return;
    }
    list_->addItem(text);
    edit_->clear();
}

// Replaces the stored strings with those in the list. They are cleared first because Append adds
// to what is there. An empty list sets the mode to NameFilterNone, whichever radio button is
// checked.
void NameFilterDialog::Store()
{
    strings_.Clear();
    if (list_->count() == 0) {
        mode_ = NameFilterNone;
        return;
    }
    mode_ = include_->isChecked() ? NameFilterInclude : NameFilterExclude;
    for (int row = 0; row < list_->count(); ++row)
        strings_.Append(ToUtf8(list_->item(row)->text()));
}

int FileNameFilterDlgProc(QWidget* owner)
{
    NameFilterDialog dialog(owner, NameFilterDialog::Target::FileNames);
    return dialog.exec();
}

int FolderNameFilterDlgProc(QWidget* owner)
{
    NameFilterDialog dialog(owner, NameFilterDialog::Target::FolderNames);
    return dialog.exec();
}
