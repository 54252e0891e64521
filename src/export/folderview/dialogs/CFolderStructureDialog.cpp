/*
 * Asks which of two folder views is wanted and reports the answer through a pointer supplied by
 * the caller. The pointer is kept for the life of the dialog and written on OK alone, so the
 * target must outlive the dialog and keeps its old value on Cancel. Settings opens a second modal
 * dialog while this one stays open.
 */
#include "export/folderview/dialogs/CFolderStructureDialog.h"

#include "ResourceIds.h"
#include "export/folderview/dialogs/CFolderStructureSettingsDialog.h"
#include "platform/widgets/NamedWidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CFolderStructureDialog::CFolderStructureDialog(QWidget* parent, int* choice) : QDialog(parent), m_choice(choice)
{
    setObjectName(QString::number(IDD_FOLDER_STRUCTURE));
    setWindowTitle(QStringLiteral("Folder Structure"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Please Select Static Or Dynamic Folder Structure. Go to 'Settings' For More Options."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_static = Named(new QRadioButton(QStringLiteral("&Static"), this), IDC_FOLDER_STRUCTURE_STATIC);
    layout->addWidget(m_static);
    layout->addWidget(Named(new QRadioButton(QStringLiteral("&Dynamic"), this), IDC_FOLDER_STRUCTURE_DYNAMIC));
    // Radio buttons under one parent exclude each other, so Dynamic needs no member: it is chosen
    // whenever m_static is unchecked.
    m_static->setChecked(true);
    auto* row = new QDialogButtonBox(this);
    // ActionRole makes the button emit neither accepted nor rejected, so a click on Settings does
    // not close this dialog.
    auto* settings =
        Named(row->addButton(QStringLiteral("&Settings"), QDialogButtonBox::ActionRole), IDC_FOLDER_STRUCTURE_SETTINGS);
    auto* ok = Named(row->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), IDOK);
    ok->setDefault(true);
    Named(row->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), IDCANCEL);
    connect(settings, &QPushButton::clicked, this, [] {
        CFolderStructureSettingsDialog dialog(nullptr);
        dialog.DoModal();
    });
    connect(row, &QDialogButtonBox::accepted, this, [this] {
        // A null pointer is allowed and drops the answer. The write comes before accept(), so the
        // value is in place when DoModal returns.
        if (m_choice)
            *m_choice = m_static->isChecked() ? 1 : 0;
        accept();
    });
    connect(row, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(row);
}
