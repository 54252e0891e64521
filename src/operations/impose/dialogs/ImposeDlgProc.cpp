/*
 * Lets the user pick, among the shown attributes that can be imposed, the ones to write.
 * ShownImposeable gives the order from which each entry takes its position. The constructor and
 * OnApply both call it, so the positions fit only while the catalogue's selection and order stay
 * the same between the two calls. ImposeDlgProc creates the dialog, opens it only when it has
 * entries, and turns its end into a return code.
 */
#include "operations/impose/dialogs/ImposeDlgProc.h"

#include "ResourceIds.h"
#include "operations/impose/dialogs/ImposeAttributeLists.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr const char* NoImposeableField =
    "In You Current View No Imposeable Field Is Selected.\n Impose Works On Fields Which Are Editable. Please Select "
    "At Least One Imposeable Field";

// The shown attributes that can be imposed, in the order they are shown.
std::vector<AttributeDefinition*> ShownImposeable(AttributeTemplate& catalogue)
{
    // NextSelected takes no argument, so the place in the walk is not held here. The definitions
    // are gathered first, and callers work on the finished list, not in the middle of a walk.
    std::vector<AttributeDefinition*> shown;
    for (AttributeDefinition* definition = catalogue.FirstSelected(); definition != nullptr;
         definition = catalogue.NextSelected())
        if (definition->IsImposeable())
            shown.push_back(definition);
    return shown;
}

} // namespace

CImposeAttributeSelector::CImposeAttributeSelector(QWidget* parent, AttributeTemplate& catalogue)
    : QDialog(parent), catalogue_(catalogue), available_(MakeImposeList(this, IDC_IMPOSE_SELECTOR_AVAILABLE)),
      chosen_(MakeImposeList(this, IDC_IMPOSE_SELECTOR_CHOSEN))
{
    setObjectName(QString::number(IDD_IMPOSE_SELECTOR));
    setWindowTitle(QStringLiteral("Impose Attribute Selector"));
    if (parent != nullptr)
        setWindowIcon(parent->window()->windowIcon());
    const std::vector<AttributeDefinition*> shown = ShownImposeable(catalogue);
    // Each entry starts on the available side, whatever its attribute's chosen flag says. If the
    // second of three shown attributes is not imposeable, the entries carry 0 and 1, not 0 and 2.
    for (std::size_t position = 0; position < shown.size(); ++position)
        AddImposeEntry(*available_, ToQString(shown[position]->GetDisplayName()), static_cast<int>(position));
    const auto button = [this](const char* text, int id) {
        auto* made = Named(new QPushButton(QString::fromLatin1(text), this), id);
        // Without this, Enter would press the button that has the focus; now it goes to Apply, the
        // default button.
        made->setAutoDefault(false);
        return made;
    };
    QPushButton* select = button("&Select", IDC_IMPOSE_SELECTOR_SELECT);
    QPushButton* remove = button("&Remove", IDC_IMPOSE_SELECTOR_REMOVE);
    QPushButton* apply = button("&Apply", IDC_IMPOSE_SELECTOR_APPLY);
    QPushButton* cancel = button("&Cancel", IDC_IMPOSE_SELECTOR_CANCEL);
    apply->setDefault(true);
    connect(select, &QPushButton::clicked, this, [this] { MoveImposeEntries(*available_, *chosen_, false); });
    connect(remove, &QPushButton::clicked, this, [this] { MoveImposeEntries(*chosen_, *available_, false); });
    connect(apply, &QPushButton::clicked, this, &CImposeAttributeSelector::OnApply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(select);
    middle->addWidget(remove);
    middle->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available Attributes"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Imposing Attributes"), this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(chosen_, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(apply);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 2, 0, 1, 3);
}

bool CImposeAttributeSelector::HasEntries() const
{
    // Only the left list is counted, which suits a call made before the user has moved anything:
    // at that time it holds all the entries.
    return available_->count() > 0;
}

// The attributes of "Imposing Attributes" become chosen for impose and the others do not, as
// Impose Settings records its choice.
void CImposeAttributeSelector::OnApply()
{
    // With nothing chosen the dialog stays open and no flag is changed, so this dialog cannot be
    // used to clear the whole choice.
    if (chosen_->count() == 0) {
        MemoBox("Impose", "\t No field is selected", this);
        return;
    }
    // The list is built anew to turn positions back into definitions; a position outside it is
    // ignored. Attributes that are not shown have no entry here, so their flags stay as they are.
    const std::vector<AttributeDefinition*> shown = ShownImposeable(catalogue_);
    for (const auto& [list, chosen] : {std::pair{chosen_, true}, std::pair{available_, false}})
        for (const int position : ImposeEntryData(*list))
            if (position >= 0 && position < static_cast<int>(shown.size()))
                shown[static_cast<std::size_t>(position)]->SetChosenForImpose(chosen);
    accept();
}

int ImposeDlgProc(AttributeTemplate* catalogue, WindowHandle owner)
{
    // Checked before the pointer is dereferenced for the dialog, which holds the catalogue by
    // reference.
    if (catalogue == nullptr)
        throw Exception("Template Not Found", ExceptionSeverity::Fatal, "ImposeDlgProc", 103);
    CImposeAttributeSelector dialog(static_cast<QWidget*>(owner), *catalogue);
    // The dialog has been built but not shown; it serves only as owner of the message box. The
    // caller gets 0, the same as after Cancel.
    if (!dialog.HasEntries()) {
        ShowMessageBox("Impose Error !", NoImposeableField, &dialog);
        return 0;
    }
    return dialog.exec() == QDialog::Accepted ? IDOK : 0;
}
