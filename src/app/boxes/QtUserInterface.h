// The windowed program's user interface: every box, notice, progress box and progress strip of
// the program as a Qt window. The report hooks write to standard output as the console one does.
#pragma once

#include "shared/boxes/UserInterface.h"

#include <QPointer>
#include <QWidget>

// A window handle of the boxes is the QWidget that owns them.
inline QWidget* ToWidget(WindowHandle handle)
{
    return static_cast<QWidget*>(handle);
}

inline WindowHandle ToHandle(QWidget* widget)
{
    return widget;
}

class QtUserInterface : public UserInterface {
public:
    // The window the progress box docks on; without one the active window is taken.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    // The splash of the start, closed before any box so that no box opens under it.
    void SetSplash(QWidget* splash) { m_splash = splash; }

    BoxAnswer ShowBox(std::string_view caption, std::string_view text, WindowHandle owner, BoxButtons buttons,
                      BoxIcon icon) override;
    int ShowConfirm(std::string_view caption, std::string_view text, WindowHandle owner, std::string_view firstLabel,
                    std::string_view secondLabel) override;
    std::unique_ptr<NoticeWindow> OpenNotice(WindowHandle owner) override;
    std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view title) override;
    std::unique_ptr<ProgressStrip> OpenProgressStrip(WindowHandle parent, std::string_view caption) override;
    void ShowStatus(std::string_view text) override;
    void ReportMessage(std::string_view text, const char* sourceFile, int line) override;
    void ReportError(std::string_view text, const char* sourceFile, int line) override;

private:
    QWidget* MainWindow() const;
    void CloseSplash();

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_splash;
    ConsoleUserInterface m_console;
};
