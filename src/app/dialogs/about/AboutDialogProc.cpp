/*
 * Builds a modal About box from labels and one button, and answers IDOK however the box was
 * closed.
 */
#include "app/dialogs/about/AboutDialogProc.h"

#include "ResourceIds.h"
#include "app/documents/AppServices.h"
#include "platform/widgets/NamedWidget.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* CopyingNotice =
    "This program is protected by copyright. Copying or passing it on without the right to do so is "
    "not permitted.";

} // namespace

int AboutDialogProc(QWidget* owner)
{
    // The dialog lives on the stack and is the parent of the widgets made below, so they are
    // destroyed with it on return and need no delete.
    QDialog dialog(owner);
    dialog.setObjectName(QString::number(IDD_FRONT_END_ABOUT));
    dialog.setWindowTitle(QStringLiteral("About Quiddex"));
    dialog.setWindowIcon(GetAppIcon());
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(GetAppIcon().pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Quiddex Version 1.3"), &dialog);
    auto* makers = new QLabel(QStringLiteral("Made by the Quiddex developers."), &dialog);
    auto* media = new QLabel(QStringLiteral("Media attributes are read with the TagLib library."), &dialog);
    auto* notice = Named(new QLabel(QString::fromUtf8(CopyingNotice), &dialog), IDC_FRONT_END_ABOUT_NOTICE);
    notice->setWordWrap(true);
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), &dialog), IDOK);
    // As the default button it also answers the Enter key.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDOK); });

    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    auto* lines = new QVBoxLayout;
    lines->addWidget(name);
    lines->addWidget(makers);
    lines->addWidget(media);
    head->addLayout(lines);
    // Giving the dialog as parent installs this as its top layout; the inner layouts pass to it
    // through addLayout.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(head);
    layout->addWidget(notice);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The close box ends it as OK does.
    dialog.exec();
    // The code of exec is not used, because the close box and Escape would give 0 there instead of
    // IDOK.
    return IDOK;
}
