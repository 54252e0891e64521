/*
 * Builds a modal warning from an icon, a wrapped text and two buttons, and maps its outcome to
 * IDOK or IDCANCEL. The constructor copies the texts and finishes the window; DoModal only runs
 * it. Both buttons are created even when one is hidden, so the connections and the layout need no
 * special cases.
 */
#include "app/boxes/WarningDialog.h"

#include "ResourceIds.h"
#include "app/boxes/DarkRedText.h"
#include "platform/widgets/OnOkButton.h"
#include "platform/widgets/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QDialog& dialog, int id, std::string_view caption, const char* fallback, bool shown)
{
    auto* button = new QPushButton(caption.empty() ? QString(fallback) : ToQString(caption), &dialog);
    button->setObjectName(QString::number(id));
    // An explicit hide survives the later show of the dialog, and the layout gives a hidden button
    // no space.
    button->setVisible(shown);
    return button;
}

} // namespace

WarningDialog::WarningDialog(std::string_view text, std::string_view okCaption, std::string_view cancelCaption,
                             bool showOk, bool showCancel, QWidget* parent)
    : QDialog(parent), m_text(text), m_okCaption(okCaption), m_cancelCaption(cancelCaption), m_showOk(showOk),
      m_showCancel(showCancel)
{
    setObjectName(QString::number(IDD_WARNING));
    setWindowTitle("Warning");

    auto* icon = new QLabel(this);
    icon->setObjectName(QString::number(IDI_WARNING_ICON));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* label = new QLabel(ToQString(m_text), this);
    label->setObjectName(QString::number(IDC_WARNING_TEXT));
    label->setWordWrap(true);
    // A wrapping label can shrink to a narrow column; the minimum width keeps the text at least
    // 400 pixels wide.
    label->setMinimumWidth(400);
    MakeDarkRed(*label);

    QPushButton* ok = MakeButton(*this, IDC_WARNING_OK, m_okCaption, "OK", m_showOk);
    QPushButton* cancel = MakeButton(*this, IDC_WARNING_CANCEL, m_cancelCaption, "Cancel", m_showCancel);
    connect(ok, &QPushButton::clicked, this, [this] { OnOkButton(*this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(label, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

int WarningDialog::DoModal()
{
    // Escape and the close box reject the dialog, so they give IDCANCEL even when the Cancel
    // button is hidden.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
