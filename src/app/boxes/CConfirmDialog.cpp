/*
 * Asks a question with a label and two buttons and reduces the outcome to 1 or 0. The constructor
 * copies the texts into widgets and ties each button to a result code; Run then blocks in exec
 * until one of those codes arrives. The string views need to last only through construction.
 */
#include "app/boxes/CConfirmDialog.h"

#include "ResourceIds.h"
#include "platform/widgets/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CConfirmDialog::CConfirmDialog(std::string_view caption, std::string_view text, QWidget* owner,
                               std::string_view firstLabel, std::string_view secondLabel)
    : ButtonOnlyDialog(owner)
{
    setObjectName(QString::number(IDD_CONFIRM));
    setWindowTitle(caption.empty() ? QString("Dialog") : ToQString(caption));
    auto* label = new QLabel(ToQString(text), this);
    label->setObjectName(QString::number(IDC_CONFIRM_TEXT));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* first = new QPushButton(firstLabel.empty() ? QString("&OK") : ToQString(firstLabel), this);
    first->setObjectName(QString::number(IDC_CONFIRM_FIRST));
    first->setDefault(true);
    auto* second = new QPushButton(secondLabel.empty() ? QString("&Cancel") : ToQString(secondLabel), this);
    second->setObjectName(QString::number(IDC_CONFIRM_SECOND));
    // Without auto-default, focus on this button does not make it the default, so Enter still goes
    // to the first.
    second->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(first);
    buttons->addWidget(second);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);

    // The code given to done becomes the return value of exec, which Run reads.
    connect(first, &QPushButton::clicked, this, [this] { done(1); });
    connect(second, &QPushButton::clicked, this, [this] { done(0); });
}

int CConfirmDialog::Run()
{
    return exec() == 1 ? 1 : 0;
}
