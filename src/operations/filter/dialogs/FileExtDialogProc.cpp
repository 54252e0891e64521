/*
 * Lets the user pick file extensions by moving items between a known and a chosen list, and stores
 * the choice in the Anchor's settings. An item is moved and never copied, so it is in one list at
 * a time. It carries its index in KnownExtensions, which Store uses to find the extension again
 * whatever the sorting did. Fill loads both lists from the settings, Move shifts items, and Store
 * writes them back.
 */
#include "operations/filter/dialogs/FileExtDialogProc.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/base/TextUtilities.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidget* ExtensionList(QWidget* parent, int id)
{
    auto* list = Named(new QListWidget(parent), id);
    // Sorting makes the row number useless as an index into KnownExtensions, hence the position
    // kept as item data.
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    button->setAutoDefault(false);
    return button;
}

} // namespace

FileExtDialog::FileExtDialog(QWidget* owner)
    : QDialog(owner), known_(ExtensionList(this, IDC_EXT_KNOWN)), chosen_(ExtensionList(this, IDC_EXT_CHOSEN)),
      chosenLabel_(Named(new QLabel(this), IDC_EXT_CHOSEN_LABEL)), include_(Button(this, "&Include", IDC_EXT_INCLUDE)),
      allFiles_(Named(new QCheckBox(QStringLiteral("All &Files"), this), IDC_EXT_ALL_FILES))
{
    setObjectName(QString::number(IDD_FILE_EXTENSIONS));
    setWindowTitle(QStringLiteral("Set File Filter"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* remove = Button(this, "&Remove", IDC_EXT_REMOVE);
    auto* removeAll = Button(this, "Remo&ve All", IDC_EXT_REMOVE_ALL);
    auto* ok = Button(this, "&OK", IDC_EXT_OK);
    // Button has switched auto-default off, so the focus does not pass the default role to other
    // buttons and Enter stays with OK.
    ok->setDefault(true);
    auto* cancel = Button(this, "&Cancel", IDC_EXT_CANCEL);
    auto* apply = Button(this, "&Apply", IDC_EXT_APPLY);
    auto* reset = Button(this, "Re&set", IDC_EXT_RESET);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("File Extensions"), this), 0, 0);
    grid->addWidget(chosenLabel_, 0, 2);
    grid->addWidget(known_, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* button : {include_, remove, removeAll})
        middle->addWidget(button);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(chosen_, 1, 2);
    grid->addWidget(allFiles_, 2, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* button : {ok, cancel, apply, reset})
        bottom->addWidget(button);
    grid->addLayout(bottom, 3, 0, 1, 3);

    // Checking the box turns the chosen list from extensions to include into extensions to
    // exclude, so the old choice is emptied back into the known list. Only a user's click does
    // this; the setChecked in Fill raises no clicked signal and keeps the loaded choice.
    connect(allFiles_, &QCheckBox::clicked, this, [this] {
        FollowAllFiles();
        Move(*chosen_, *known_, false);
    });
    connect(include_, &QPushButton::clicked, this, [this] { Move(*known_, *chosen_, true); });
    connect(remove, &QPushButton::clicked, this, [this] { Move(*chosen_, *known_, true); });
    connect(removeAll, &QPushButton::clicked, this, [this] { Move(*chosen_, *known_, false); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // A refused Store leaves the dialog open with the lists as they are.
        if (Store())
            done(1);
    });
    connect(apply, &QPushButton::clicked, this, [this] { Store(); });
    // Goes back to the stored settings, which after Apply are the applied ones and not those from
    // the opening.
    connect(reset, &QPushButton::clicked, this, [this] { Fill(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    Fill();
}

void FileExtDialog::FollowAllFiles()
{
    const bool all = allFiles_->isChecked();
    chosenLabel_->setText(all ? QStringLiteral("Exclude Extensions") : QStringLiteral("Include Extensions"));
    include_->setText(all ? QStringLiteral("&Exclude") : QStringLiteral("&Include"));
}

// Every known extension, each with its position as data; the chosen ones that are known (in any
// case) moved to the chosen list, the others not shown.
void FileExtDialog::Fill()
{
    known_->clear();
    chosen_->clear();
    // Set before FollowAllFiles, which takes the label and button texts from the box.
    allFiles_->setChecked(TheAnchor->Inspection.AllFilesChecked);
    FollowAllFiles();
    const std::vector<KnownExtension>& extensions = TheAnchor->Inspection.KnownExtensions;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        auto* item = new QListWidgetItem(ToQString(extensions[i].Extension));
        item->setData(Qt::UserRole, static_cast<int>(i));
        known_->addItem(item);
    }
    const std::vector<std::string>& chosen = TheAnchor->Inspection.ChosenExtensions.Extensions;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        for (int row = 0; row < known_->count(); ++row) {
            const auto position = static_cast<std::size_t>(known_->item(row)->data(Qt::UserRole).toInt());
            // With pdf at position 1 of the known extensions and PDF chosen, the item with
            // position 1 moves over and is shown as pdf. An extension chosen twice finds its item
            // already gone the second time.
            if (EqualsIgnoreCase(extensions[position].Extension, *it)) {
                // takeItem gives up the item and addItem takes it over, so it is neither leaked
                // nor deleted twice. The rows behind it move up by one, and the loop ends at once.
                chosen_->addItem(known_->takeItem(row));
                break;
            }
        }
    }
    known_->sortItems();
    chosen_->sortItems();
}

// Moves all items, or just the selected ones, and sorts the target.
void FileExtDialog::Move(QListWidget& from, QListWidget& to, bool selectedOnly)
{
    // Runs from the last row to the first because takeItem shifts the rows behind it: taking row 1
    // going upwards would bring row 2 to 1 and skip it.
    for (int row = from.count() - 1; row >= 0; --row) {
        if (!selectedOnly || from.item(row)->isSelected()) {
            QListWidgetItem* item = from.takeItem(row);
            item->setSelected(false);
            to.addItem(item);
        }
    }
    to.sortItems();
}

bool FileExtDialog::Store()
{
    // Checked before anything is cleared, so a refusal keeps the stored filter. Exactly MaxCount
    // extensions are still accepted.
    if (static_cast<std::size_t>(chosen_->count()) > ChosenExtensionList::MaxCount) {
        ShowMessageBox("Set File Filter", "Too many file Extensions", this);
        return false;
    }
    TheAnchor->Inspection.ClearExtensionFilter();
    const std::vector<KnownExtension>& extensions = TheAnchor->Inspection.KnownExtensions;
    for (int row = 0; row < chosen_->count(); ++row) {
        // The positions date from the last Fill, so KnownExtensions must not change while the
        // dialog is open.
        const auto position = static_cast<std::size_t>(chosen_->item(row)->data(Qt::UserRole).toInt());
        // Stores the spelling of the known extension, in the sorted order of the list. A
        // previously chosen extension that is not known has no item and so drops out here.
        TheAnchor->Inspection.ChosenExtensions.Extensions.push_back(extensions[position].Extension);
    }
    TheAnchor->Inspection.AllFilesChecked = allFiles_->isChecked();
    return true;
}

// Gives 1 after OK and 0 after Cancel. A result of 0 does not mean unchanged settings, because an
// earlier Apply stays in force.
int FileExtDialogProc(QWidget* owner)
{
    FileExtDialog dialog(owner);
    return dialog.exec();
}
