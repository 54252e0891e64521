// The application object: start-up in its fixed order (splash, banner and start time, report
// hooks, the Anchor, the main frame), the commands of the menus, and shut-down.
#pragma once

#include <QApplication>
#include <memory>

class Anchor;
class CMainFrame;
class QtUserInterface;

// Catches what the event loop would otherwise let through: a FATAL Exception and any other
// exception end the program through the terminate handler; other Exceptions are already logged.
class QuiddexApplication : public QApplication {
public:
    QuiddexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

class CQuiddexApp {
public:
    CQuiddexApp();
    ~CQuiddexApp();
    CQuiddexApp(const CQuiddexApp&) = delete;
    CQuiddexApp& operator=(const CQuiddexApp&) = delete;

    // True when the program is to run; the splash is kept for the given time.
    bool InitInstance(int splashMilliseconds = 1500);
    // Ends the run: the main frame with its documents, then the Anchor (which writes the setup file).
    void ExitInstance();
    CMainFrame* MainFrame() const { return frame_.get(); }

    // Opens a document window on the pending result.
    void OpenNewDocument();
    void OnAppAbout();
    void OnHelp();

private:
    std::unique_ptr<QtUserInterface> ui_;
    std::unique_ptr<CMainFrame> frame_;
};

// The one application object while it exists.
CQuiddexApp* TheApp();

void PrintWelcomeBanner();
void PrintStartTime();
// 0 when the Anchor exists, 1 when it could not be created.
int BootstrapAnchor(char** argv, int argc);
[[noreturn]] void TerminateHandler();
