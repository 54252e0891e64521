/*
 * Builds a modal dialog with two tab pages and an OK/Cancel box, hands each page the caller's
 * record by reference, and turns the way the dialog ended into IDOK or IDCANCEL.
 */
#include "app/dialogs/settings/SettingsSheet.h"

#include "ResourceIds.h"
#include "app/dialogs/settings/FilesFoldersPage.h"
#include "app/dialogs/mail/OutlookMailsPage.h"
#include "app/documents/AppServices.h"
#include "platform/widgets/NamedWidget.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

SettingsSheet::SettingsSheet(QWidget* parent, FilesFoldersRecord& files, OutlookMailsRecord& mails) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    setWindowIcon(GetAppIcon());
    auto* pages = new QTabWidget(this);
    // The doubled && shows as a single & on the tab; one alone would mark a shortcut key.
    pages->addTab(new FilesFoldersPage(pages, files), QStringLiteral("Files && Folders"));
    pages->addTab(new OutlookMailsPage(pages, mails), QStringLiteral("Outlook Mails"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Named(buttons->button(QDialogButtonBox::Ok), IDOK);
    Named(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

int SettingsSheet::DoModal()
{
    // Escape and the window's close button reject a QDialog, so they come back as IDCANCEL too.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
