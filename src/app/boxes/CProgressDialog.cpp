/*
 * Shows two status lines and a Stop button along the lower edge of the parent and leaves the
 * stopping to the caller. A click only sets m_stopClicked; the caller polls TakeStopClick, and the
 * event loop has to run in between for a click to arrive. Escape and close requests are ignored,
 * so the box stays until code hides or deletes it.
 */
#include "app/boxes/CProgressDialog.h"

#include "ResourceIds.h"
#include "platform/widgets/QtText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Height of the docked box in pixels.
constexpr int BoxHeight = 150;

} // namespace

CProgressDialog::CProgressDialog(QWidget* parent)
    : QDialog(parent), m_firstLine(new QLabel(this)), m_secondLine(new QLabel(this)),
      m_stop(new QPushButton("&Stop Scanning", this))
{
    setObjectName(QString::number(IDD_INSPECTION_PROGRESS));
    setWindowTitle("Inspection Progress Information");
    m_firstLine->setObjectName(QString::number(IDC_PROGRESS_FIRST_LINE));
    m_secondLine->setObjectName(QString::number(IDC_PROGRESS_SECOND_LINE));
    m_stop->setObjectName(QString::number(IDC_PROGRESS_STOP));
    // Long paths must not widen the docked box: the lines are clipped, never cut in the text.
    m_firstLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_secondLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Keeps the button from becoming the dialog's default, so a stray Enter does not press Stop.
    m_stop->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_firstLine);
    layout->addWidget(m_secondLine);
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    // The flag latches: two clicks before the next TakeStopClick count as one.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopClicked = true; });
}

void CProgressDialog::SetControlText(int controlId, std::string_view text)
{
    switch (controlId) {
    case IDC_PROGRESS_FIRST_LINE: m_firstLine->setText(ToQString(text)); break;
    case IDC_PROGRESS_SECOND_LINE: m_secondLine->setText(ToQString(text)); break;
    case IDC_PROGRESS_STOP: m_stop->setText(ToQString(text)); break;
    default: break;
    }
}

void CProgressDialog::HideStopButton()
{
    m_stop->hide();
}

bool CProgressDialog::TakeStopClick()
{
    // Reads and clears the flag in one step, so further calls give false until Stop is clicked
    // again.
    return std::exchange(m_stopClicked, false);
}

// Gives the full text even where the label shows it clipped; an unknown id gives an empty string.
QString CProgressDialog::LineText(int controlId) const
{
    switch (controlId) {
    case IDC_PROGRESS_FIRST_LINE: return m_firstLine->text();
    case IDC_PROGRESS_SECOND_LINE: return m_secondLine->text();
    case IDC_PROGRESS_STOP: return m_stop->text();
    default: return {};
    }
}

void CProgressDialog::showEvent(QShowEvent* event)
{
    // The place is taken from the parent's frame at each show; later moves of the parent are not
    // followed.
    DockAtParentBottom();
    QDialog::showEvent(event);
}

// Escape and the close box would end the box behind the walk's back: only the walk ends it.
void CProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void CProgressDialog::DockAtParentBottom()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    // For a parent frame of 800 by 600 at 100,50, bottom() is 649, so the box starts at 100,499.
    const QRect frame = parent->frameGeometry();
    setGeometry(frame.left(), frame.bottom() - BoxHeight, frame.width(), BoxHeight);
}
