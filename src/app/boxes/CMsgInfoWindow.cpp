/*
 * Puts up a frameless tool window that shows itself as soon as it is built, with an empty label
 * that SetText fills afterwards.
 */
#include "app/boxes/CMsgInfoWindow.h"

#include "ResourceIds.h"
#include "platform/widgets/QtText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CMsgInfoWindow::CMsgInfoWindow(QWidget* owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint), m_text(new QLabel(this))
{
    setObjectName(QString::number(IDD_MSG_INFO));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_text->setObjectName(QString::number(IDC_MSG_INFO_TEXT));
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    resize(280, 80);
    // The size must be set first, because centring reads width() and height().
    CentreOnScreen();
    show();
}

void CMsgInfoWindow::SetText(std::string_view text)
{
    m_text->setText(ToQString(text));
}

QString CMsgInfoWindow::Text() const
{
    return m_text->text();
}

// The notice has no owner frame of its own to centre on: it sits in the middle of the screen.
void CMsgInfoWindow::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The area's left and top are added because the free area need not start at 0. With a 1920 by
    // 1080 area at 0,0 the 280 by 80 window goes to 820,500.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}
