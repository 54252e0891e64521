/*
 * Shows the imposeable attributes in two lists and records which of them an impose run writes. The
 * constructor builds the widgets and then calls Fill, which sorts each attribute into a list by
 * its chosen flag; the buttons between the lists only move entries. OnImpose alone stores the
 * flags and the modification-time choice, so Cancel leaves both as they were. EditImposeSettings
 * wraps all this for a caller that needs just the answer code.
 */
#include "operations/impose/dialogs/CImposeSettingsDialog.h"

#include "ResourceIds.h"
#include "operations/impose/dialogs/ImposeAttributeLists.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box's answer without an Anchor, kept for the next time the dialog opens.
bool& KeepModifyTimeWithoutAnchor()
{
    // Initialised on first use from the default in ImposeSettings. It is handed out by reference,
    // so that SetKeepModifyTime can assign to it.
    static bool keep = ImposeSettings().KeepModifyTime;
    return keep;
}

bool KeepModifyTime()
{
    return TheAnchor != nullptr ? TheAnchor->Impose.KeepModifyTime : KeepModifyTimeWithoutAnchor();
}

void SetKeepModifyTime(bool keep)
{
    if (TheAnchor != nullptr)
        TheAnchor->Impose.KeepModifyTime = keep;
    else
        KeepModifyTimeWithoutAnchor() = keep;
}

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    // Qt makes push buttons in a dialog auto-default, so Enter would press whichever has the
    // focus. With this off, Enter goes to Impose, the default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CImposeSettingsDialog::CImposeSettingsDialog(QWidget* parent, AttributeTemplate& catalogue)
    : QDialog(parent), catalogue_(catalogue), available_(MakeImposeList(this, IDC_IMPOSE_AVAILABLE)),
      chosen_(MakeImposeList(this, IDC_IMPOSE_CHOSEN)),
      keepTime_(
          Named(new QCheckBox(QStringLiteral("Don't Change Modify Date Time For Files"), this), IDC_IMPOSE_KEEP_TIME))
{
    setObjectName(QString::number(IDD_IMPOSE_SETTINGS));
    setWindowTitle(QStringLiteral("Impose Settings"));
    if (parent != nullptr)
        setWindowIcon(parent->window()->windowIcon());
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    const auto add = [&](const char* text, int id, QListWidget* from, QListWidget* to, bool all) {
        QPushButton* button = Button(this, text, id);
        // The lists and the flag are captured by value, because the click comes long after this
        // helper's parameters are gone.
        connect(button, &QPushButton::clicked, this, [from, to, all] { MoveImposeEntries(*from, *to, all); });
        buttons->addWidget(button);
    };
    add("&Select", IDC_IMPOSE_SELECT, available_, chosen_, false);
    add("Select &All", IDC_IMPOSE_SELECT_ALL, available_, chosen_, true);
    add("&Remove", IDC_IMPOSE_REMOVE, chosen_, available_, false);
    add("&Remove All", IDC_IMPOSE_REMOVE_ALL, chosen_, available_, true);
    buttons->addStretch();
    auto* impose = Named(new QPushButton(QStringLiteral("I&mpose"), this), IDC_IMPOSE_RUN);
    impose->setDefault(true);
    QPushButton* cancel = Button(this, "&Cancel", IDC_IMPOSE_CANCEL);
    connect(impose, &QPushButton::clicked, this, &CImposeSettingsDialog::OnImpose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available Attributes"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Attributes To Be Imposed"), this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(chosen_, 1, 2);
    grid->addWidget(keepTime_, 2, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(impose);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 3, 0, 1, 3);
    Fill();
}

void CImposeSettingsDialog::Fill()
{
    // The loop counter is the attribute id, and ids without a definition are skipped. The id
    // travels with the entry, so OnImpose finds the definition again wherever sorting or moving
    // has put it.
    for (int32_t id = 0; id < catalogue_.GetCount(); ++id) {
        const AttributeDefinition* definition = catalogue_.FindDefinition(id);
        if (definition == nullptr || !definition->IsImposeable())
            continue;
        AddImposeEntry(definition->IsChosenForImpose() ? *chosen_ : *available_,
                       ToQString(definition->GetDisplayName()), id);
    }
    keepTime_->setChecked(KeepModifyTime());
}

void CImposeSettingsDialog::OnImpose()
{
    // Both lists are written back: an attribute moved out of the chosen list must have its flag
    // cleared, or it would still be imposed.
    for (const auto& [list, chosen] : {std::pair{chosen_, true}, std::pair{available_, false}})
        for (const int id : ImposeEntryData(*list))
            if (AttributeDefinition* definition = catalogue_.FindDefinition(id))
                definition->SetChosenForImpose(chosen);
    SetKeepModifyTime(keepTime_->isChecked());
    accept();
}

int CImposeSettingsDialog::DoModal()
{
    // Closing the window by other means than the Impose button also ends as IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int EditImposeSettings(AttributeTemplate& catalogue, WindowHandle owner)
{
    CImposeSettingsDialog dialog(static_cast<QWidget*>(owner), catalogue);
    return dialog.DoModal();
}
