/*
 * Asks the digest question with the answer yes preset, and clears both digest choices in the
 * Anchor when the box was unticked. A box left ticked changes nothing, so a digest that was off
 * stays off.
 */
#include "app/dialogs/inspection/ComputeMD5CRCDlgProc.h"

#include "ResourceIds.h"
#include "platform/widgets/ButtonOnlyDialog.h"
#include "app/dialogs/inspection/DigestQuestionText.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int ComputeMD5CRCDlgProc(QWidget* owner)
{
    ButtonOnlyDialog dialog(owner);
    dialog.setObjectName(QString::number(IDD_COMPUTE_MD5_CRC));
    dialog.setWindowTitle("Compute File Digest?");
    auto* text = new QLabel(DigestQuestionText, &dialog);
    text->setWordWrap(true);
    auto* keep = new QCheckBox("Uncheck For No", &dialog);
    keep->setObjectName(QString::number(IDC_CHECK_FOR_YES));
    keep->setChecked(true);
    auto* go = new QPushButton("&Continue", &dialog);
    go->setObjectName(QString::number(IDC_CONTINUE));
    go->setDefault(true);
    // The tick does not affect the code: a refusal also ends with IDOK and shows only in the
    // Anchor's flags.
    QObject::connect(go, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDOK); });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(new QLabel("Are you sure you want to compute these?", &dialog));
    layout->addWidget(keep);
    layout->addWidget(go, 0, Qt::AlignHCenter);

    const int result = dialog.exec();
    // The box can still be read after exec because the dialog on the stack, its parent, lives
    // until the function returns.
    if (!keep->isChecked()) {
        TheAnchor->Inspection.ComputeMd5 = false;
        TheAnchor->Inspection.ComputeCrc = false;
    }
    return result;
}
