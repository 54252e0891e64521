/*
 * Turns the program's requests for boxes into Qt windows. Message and confirm boxes run modally
 * and return the user's answer, while notices, progress boxes and strips live as long as the
 * object handed back for them. Those objects hold their window through a QPointer, because a Qt
 * parent may delete the window first; later calls then do nothing or answer false. The progress
 * box and the strip also own a ProgressPump, through which the beats of a long command update the
 * count and let the event loop run.
 */
#include "app/boxes/QtUserInterface.h"

#include "app/boxes/CConfirmDialog.h"
#include "app/boxes/CMsgInfoWindow.h"
#include "app/boxes/CProgressDialog.h"
#include "app/boxes/CProgressStrip.h"
#include "app/boxes/ProgressPump.h"
#include "platform/widgets/QtText.h"
#include "ResourceIds.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace {

QMessageBox::StandardButtons ButtonsOf(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Ok shares the return after the switch, so a value outside the enumeration also gets a single
    // Ok button.
    case BoxButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

BoxAnswer AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    // Ok and a result without a case of its own, such as NoButton, both count as Ok.
    default: return BoxAnswer::Ok;
    }
}

// The program writes "\r\n" line ends into its box texts; Qt wants plain line feeds.
QString BoxText(std::string_view text)
{
    QString shown = ToQString(text);
    shown.replace("\r\n", "\n");
    return shown;
}

// Ties a notice window's life to this object. It has no pump, so nothing here lets the event loop
// run to paint it.
class QtNotice final : public NoticeWindow {
public:
    explicit QtNotice(QWidget* owner) : m_window(new CMsgInfoWindow(owner)) {}
    // If the owner has already deleted the window, the QPointer is null and the delete does
    // nothing.
    ~QtNotice() override { delete m_window.data(); }
    QtNotice(const QtNotice&) = delete;
    QtNotice& operator=(const QtNotice&) = delete;

    bool SetText(std::string_view text) override
    {
        if (m_window.isNull()) {
            return false;
        }
        m_window->SetText(text);
        return true;
    }

private:
    QPointer<CMsgInfoWindow> m_window;
};

// Modal to the whole application while it is open: during a walk the user can press Stop and
// nothing else. The walk lets the event loop run when it asks for a Stop click and on its beats;
// work that beats without updating the lines counts on in the title.
class QtProgressBox final : public ProgressBox {
public:
    QtProgressBox(QWidget* parent, std::string_view title)
        : m_dialog(new CProgressDialog(parent)), m_title(ToQString(title)),
          m_pump(
              [this](std::uint64_t done) {
                  // The count is added to the saved title, not to the one on show, so it is
                  // replaced on each turn: "Scan (120)" is followed by "Scan (180)".
                  if (!m_dialog.isNull())
                      m_dialog->setWindowTitle(QStringLiteral("%1 (%2)").arg(m_title).arg(done));
              },
              [this] { return !m_dialog.isNull() && m_dialog->StopClicked(); })
    {
        m_dialog->setWindowTitle(ToQString(title));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->show();
        // One turn right away, so that the box can be painted before the walk starts; the next
        // comes only with a beat or a Stop query that is due.
        QCoreApplication::processEvents();
    }
    ~QtProgressBox() override { delete m_dialog.data(); }
    QtProgressBox(const QtProgressBox&) = delete;
    QtProgressBox& operator=(const QtProgressBox&) = delete;

    bool SetFirstLine(std::string_view text) override { return SetText(IDC_PROGRESS_FIRST_LINE, text); }
    bool SetSecondLine(std::string_view text) override { return SetText(IDC_PROGRESS_SECOND_LINE, text); }
    void SetStopCaption(std::string_view text) override { SetText(IDC_PROGRESS_STOP, text); }
    void HideStopButton() override
    {
        if (!m_dialog.isNull()) {
            m_dialog->HideStopButton();
        }
    }
    bool TakeStopClick() override
    {
        if (m_dialog.isNull()) {
            return false;
        }
        // A walk asks at every step: the loop turns as often as the beats let it, no more.
        ProgressPump::TurnIfDue();
        // The turn may have deleted the dialog, so the pointer is checked a second time.
        return !m_dialog.isNull() && m_dialog->TakeStopClick();
    }

private:
    bool SetText(int control, std::string_view text)
    {
        if (m_dialog.isNull()) {
            return false;
        }
        m_dialog->SetControlText(control, text);
        return true;
    }

    QPointer<CProgressDialog> m_dialog;
    QString m_title;
    // Declared last, so the members its callbacks read are built before it registers and destroyed
    // after it unregisters.
    ProgressPump m_pump;
};

// Pairs a strip with the pump that feeds its count. The strip has no Stop button, so the pump gets
// no stop callback and this window never makes StopPending true.
class QtStrip final : public ProgressStrip {
public:
    QtStrip(QWidget* parent, std::string_view caption)
        : m_strip(new CProgressStrip(parent, caption)), m_pump([this](std::uint64_t done) {
              if (m_strip)
                  m_strip->SetCount(done);
          })
    {}
    ~QtStrip() override { delete m_strip.data(); }
    QtStrip(const QtStrip&) = delete;
    QtStrip& operator=(const QtStrip&) = delete;

    void SetRange(int low, int high) override
    {
        if (m_strip)
            m_strip->SetRange(low, high);
    }
    void SetStep(int step) override
    {
        if (m_strip)
            m_strip->SetStep(step);
    }
    void StepIt() override
    {
        if (m_strip)
            m_strip->StepIt();
    }
    void SetCaption(std::string_view text) override
    {
        if (m_strip)
            m_strip->SetCaption(text);
    }

private:
    QPointer<CProgressStrip> m_strip;
    ProgressPump m_pump;
};

} // namespace

QWidget* QtUserInterface::MainWindow() const
{
    // The stored pointer turns null when its window is destroyed; the active window then stands
    // in, and that can be null too.
    return m_mainWindow.isNull() ? QApplication::activeWindow() : m_mainWindow.data();
}

BoxAnswer QtUserInterface::ShowBox(std::string_view caption, std::string_view text, WindowHandle owner,
                                   BoxButtons buttons, BoxIcon icon)
{
    CloseSplash();
    QMessageBox box(IconOf(icon), ToQString(caption), BoxText(text), ButtonsOf(buttons), ToWidget(owner));
    return AnswerOf(box.exec());
}

int QtUserInterface::ShowConfirm(std::string_view caption, std::string_view text, WindowHandle owner,
                                 std::string_view firstLabel, std::string_view secondLabel)
{
    CloseSplash();
    // The converted text is a temporary that lasts until the constructor returns, which is enough
    // because the label keeps its own copy.
    CConfirmDialog dialog(caption, ToUtf8(BoxText(text)), ToWidget(owner), firstLabel, secondLabel);
    return dialog.Run();
}

void QtUserInterface::CloseSplash()
{
    if (m_splash)
        m_splash->close();
}

std::unique_ptr<NoticeWindow> QtUserInterface::OpenNotice(WindowHandle owner)
{
    QWidget* widget = ToWidget(owner);
    // Whichever widget becomes the parent also deletes the notice when it goes, which QtNotice
    // allows for.
    return std::make_unique<QtNotice>(widget != nullptr ? widget : QApplication::activeWindow());
}

std::unique_ptr<ProgressBox> QtUserInterface::OpenProgressBox(std::string_view title)
{
    return std::make_unique<QtProgressBox>(MainWindow(), title);
}

std::unique_ptr<ProgressStrip> QtUserInterface::OpenProgressStrip(WindowHandle parent, std::string_view caption)
{
    // The strip takes its geometry from the parent, so without one there is no strip and the
    // caller must expect null.
    if (parent == nullptr) {
        return nullptr;
    }
    return std::make_unique<QtStrip>(ToWidget(parent), caption);
}

void QtUserInterface::ShowStatus(std::string_view text)
{
    // The cast gives null both for no window and for one that is not a QMainWindow, such as an
    // active dialog; the text is then dropped.
    auto* frame = qobject_cast<QMainWindow*>(MainWindow());
    if (frame == nullptr)
        return;
    // A message is shown without a timeout, so it does not expire by itself; an empty text removes
    // it.
    if (text.empty())
        frame->statusBar()->clearMessage();
    else
        frame->statusBar()->showMessage(ToQString(text));
}

void QtUserInterface::ReportMessage(std::string_view text, const char* sourceFile, int line)
{
    m_console.ReportMessage(text, sourceFile, line);
}

void QtUserInterface::ReportError(std::string_view text, const char* sourceFile, int line)
{
    m_console.ReportError(text, sourceFile, line);
}
