/*
 * Edits the volume label in a small modal dialog built in code. The field starts with the label
 * held in the Anchor, and the Anchor is written only after OK, with the text cut, trimmed and
 * turned into an empty optional when nothing is left.
 */
#include "app/dialogs/inspection/VolLabelDlgProc.h"

#include "ResourceIds.h"
#include "app/documents/AppServices.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/base/TextUtilities.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The edit gives at most this many characters of the label.
constexpr int MaxLabelLength = 299;

} // namespace

int VolLabelDlgProc(QWidget* owner)
{
    Anchor& a = *TheAnchor;
    QDialog dialog(owner);
    dialog.setObjectName(QString::number(IDD_VOLUME_LABEL));
    dialog.setWindowTitle(QStringLiteral("Volume Label / Comment"));
    dialog.setWindowIcon(GetAppIcon());
    auto* edit = Named(new QLineEdit(&dialog), IDC_VOLUME_LABEL_EDIT);
    if (a.Inspection.VolumeLabel)
        edit->setText(ToQString(*a.Inspection.VolumeLabel));
    auto* ok = Named(new QPushButton(QStringLiteral("&OK"), &dialog), IDC_VOLUME_LABEL_OK);
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel"), &dialog), IDC_VOLUME_LABEL_CANCEL);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDOK); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDCANCEL); });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Volume Label / Comment :"), &dialog));
    layout->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Escape or the window's close button ends exec with 0, which is not IDOK, so it counts as
    // Cancel and the stored label stays.
    if (dialog.exec() != IDOK)
        return IDCANCEL;
    // The cut counts UTF-16 units before the conversion, so the UTF-8 text can be longer than 299
    // bytes but no character is split by a byte limit.
    std::string label = ToUtf8(edit->text().left(MaxLabelLength));
    Trim(label);
    a.Inspection.SetVolumeLabel(label.empty() ? std::nullopt : std::optional<std::string_view>(label));
    return IDOK;
}
