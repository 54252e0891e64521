/*
 * Keeps a percentage bar in a thin window docked on its parent, which must not be null. SetRange
 * and SetStep prepare the bar, StepIt moves it, and SetCount changes only the text beside the
 * percentage.
 */
#include "app/boxes/CProgressStrip.h"

#include "platform/widgets/QtText.h"

#include <QApplication>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

CProgressStrip::CProgressStrip(QWidget* parent, std::string_view caption)
    : QWidget(parent, Qt::Tool), m_bar(new QProgressBar(this))
{
    setWindowTitle(ToQString(caption));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setFormat("%p%");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    DockAtParentBottom(parent);
    // Modality has to be set before show, since Qt does not apply it to a window already visible.
    setWindowModality(Qt::ApplicationModal);
    show();
}

void CProgressStrip::SetRange(int low, int high)
{
    m_bar->setRange(low, high);
    // An old value inside the new range would survive setRange, so the bar is put back to the
    // start.
    m_bar->setValue(low);
}

void CProgressStrip::SetStep(int step)
{
    m_step = step;
}

void CProgressStrip::StepIt()
{
    int next = m_bar->value() + m_step;
    if (next > m_bar->maximum()) {
        // The overshoot carries over: in 0 to 100 with step 10, 95 goes to 105 and wraps to 5,
        // while exactly 100 is kept.
        next = m_bar->minimum() + (next - m_bar->maximum());
    }
    m_bar->setValue(next);
}

void CProgressStrip::SetCaption(std::string_view text)
{
    setWindowTitle(ToQString(text));
}

void CProgressStrip::SetCount(std::uint64_t done)
{
    m_bar->setFormat(QStringLiteral("%p%  (%1)").arg(done));
}

// Two scroll-bar heights high, as wide as the parent, its bottom on the parent's bottom edge.
void CProgressStrip::DockAtParentBottom(QWidget* parent)
{
    const int arrow = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect frame = parent->frameGeometry();
    setGeometry(frame.left(), frame.bottom() - 2 * arrow, frame.width(), 2 * arrow);
}
