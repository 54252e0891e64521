#include "app/dialogs/about/CAboutDlg.h"

#include "ResourceIds.h"
#include "app/boxes/DarkRedText.h"
#include "platform/widgets/OnOkButton.h"
#include "settings/Anchor.h"
#include "platform/fs/Path.h"
#include "shared/base/FileUtilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Quiddex");
    auto* notice = new QLabel("Quiddex Version 1.3", this);
    notice->setObjectName(QString::number(IDC_ABOUT_NOTICE));
    MakeDarkRed(*notice);
    auto* copyright = new QPushButton("&View Copyright Notice", this);
    // Without this the button would become the default while it has the focus, and Enter would
    // open the notice.
    copyright->setAutoDefault(false);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(QString::number(IDC_ABOUT_OK));
    ok->setDefault(true);
    connect(copyright, &QPushButton::clicked, this, [this] { ViewCopyrightNotice(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOkButton(*this); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyright);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addLayout(buttons);
}

int CAboutDlg::DoModal()
{
    // Anything but Accepted, such as Escape or the close box, counts as IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAboutDlg::ViewCopyrightNotice()
{
    OpenWithShell(
        platform::fs::JoinPath(platform::fs::JoinPath(TheAnchor->Folders.HomeFolder, "Help"), "CopyRight.html"));
}
