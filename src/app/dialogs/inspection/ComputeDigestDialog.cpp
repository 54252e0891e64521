/*
 * Asks for a confirmation before digests are computed and records a refusal in the Anchor.
 * Continue leads to accept, which reads the tick; closing the dialog otherwise bypasses accept and
 * leaves both choices alone.
 */
#include "app/dialogs/inspection/ComputeDigestDialog.h"

#include "ResourceIds.h"
#include "app/dialogs/inspection/DigestQuestionText.h"
#include "platform/widgets/OnOkButton.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ComputeDigestDialog::ComputeDigestDialog(QWidget* parent) : QDialog(parent), m_yes(new QCheckBox("Check For Yes", this))
{
    setObjectName(QString::number(IDD_COMPUTE_DIGEST));
    setWindowTitle("Compute File Digest?");
    auto* text = new QLabel(DigestQuestionText, this);
    text->setWordWrap(true);
    m_yes->setObjectName(QString::number(IDC_CHECK_FOR_YES));
    // Starts unticked, so Continue without a deliberate tick means no.
    m_yes->setChecked(false);
    auto* go = new QPushButton("&Continue", this);
    go->setObjectName(QString::number(IDOK));
    go->setDefault(true);
    connect(go, &QPushButton::clicked, this, [this] { OnOkButton(*this); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(new QLabel("Are you sure you want to compute these ?", this));
    layout->addWidget(m_yes);
    layout->addWidget(go, 0, Qt::AlignHCenter);
}

int ComputeDigestDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void ComputeDigestDialog::accept()
{
    // Digests are only switched off here, never on: with MD5 chosen and CRC not, a tick keeps just
    // MD5, and no tick leaves neither. The flags are cleared before the base call closes the
    // dialog.
    if (!m_yes->isChecked()) {
        TheAnchor->Inspection.ComputeMd5 = false;
        TheAnchor->Inspection.ComputeCrc = false;
    }
    QDialog::accept();
}
