// Everything the program shows to the user goes through one interface: modal boxes, the notice
// window, the progress box with its Stop button, the progress strip, and the two report hooks
// (progress and summary texts; setup-file errors). The windowed program installs its own; the
// default writes to standard output, and tests install a scripted one. The core never opens a
// window itself.
#pragma once

#include <memory>
#include <string_view>

// A window of the front end that owns a box (null: none).
using WindowHandle = void*;

enum class BoxButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
};

enum class BoxIcon {
    None,
    Information,
    Warning,
    Error,
    Question,
};

enum class BoxAnswer {
    Ok,
    Cancel,
    Yes,
    No,
};

// The modeless one-line notice ("... Please Wait").
class NoticeWindow {
public:
    virtual ~NoticeWindow() = default;
    // False when the text could not be set.
    virtual bool SetText(std::string_view text) = 0;
};

// The modeless progress box with two lines and a Stop button.
class ProgressBox {
public:
    virtual ~ProgressBox() = default;
    virtual bool SetFirstLine(std::string_view text) = 0;
    virtual bool SetSecondLine(std::string_view text) = 0;
    virtual void SetStopCaption(std::string_view text) = 0;
    virtual void HideStopButton() = 0;
    // Takes at most one pending click on the box: true when it hit the Stop button.
    virtual bool TakeStopClick() = 0;
};

// The progress bar strip over the bottom edge of a window.
class ProgressStrip {
public:
    virtual ~ProgressStrip() = default;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetStep(int step) = 0;
    virtual void StepIt() = 0;
    virtual void SetCaption(std::string_view text) = 0;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal box; returns the button that closed it.
    virtual BoxAnswer ShowBox(std::string_view caption, std::string_view text, WindowHandle owner, BoxButtons buttons,
                              BoxIcon icon) = 0;

    // The two-button confirm dialog: 1 when the first button ends it, 0 for the second, -1 when it
    // could not be shown.
    virtual int ShowConfirm(std::string_view caption, std::string_view text, WindowHandle owner,
                            std::string_view firstLabel, std::string_view secondLabel) = 0;

    // Null when there is no window to show them in (callers then fall back to ReportMessage).
    virtual std::unique_ptr<NoticeWindow> OpenNotice(WindowHandle owner) = 0;
    virtual std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view title) = 0;
    virtual std::unique_ptr<ProgressStrip> OpenProgressStrip(WindowHandle parent, std::string_view caption) = 0;
    // What runs, in the main frame's status bar (empty: cleared); nothing where there is none.
    virtual void ShowStatus(std::string_view) {}

    // The report hooks: progress and summary texts, and setup-file errors. `sourceFile` may be null.
    virtual void ReportMessage(std::string_view text, const char* sourceFile, int line) = 0;
    virtual void ReportError(std::string_view text, const char* sourceFile, int line) = 0;
};

// Writes every text to standard output and answers every box with its first button, as Enter would.
class ConsoleUserInterface : public UserInterface {
public:
    BoxAnswer ShowBox(std::string_view caption, std::string_view text, WindowHandle owner, BoxButtons buttons,
                      BoxIcon icon) override;
    int ShowConfirm(std::string_view caption, std::string_view text, WindowHandle owner, std::string_view firstLabel,
                    std::string_view secondLabel) override;
    std::unique_ptr<NoticeWindow> OpenNotice(WindowHandle owner) override;
    std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view title) override;
    std::unique_ptr<ProgressStrip> OpenProgressStrip(WindowHandle parent, std::string_view caption) override;
    void ReportMessage(std::string_view text, const char* sourceFile, int line) override;
    void ReportError(std::string_view text, const char* sourceFile, int line) override;
};

// The installed interface (the console one until another is installed).
UserInterface& TheUserInterface();

// Installs `ui` (not owned; null restores the console one) and returns the one installed before.
UserInterface* SetUserInterface(UserInterface* ui);

// The report hooks of the installed interface.
void ReportMessage(std::string_view text, const char* sourceFile = nullptr, int line = 0);
void ReportError(std::string_view text, const char* sourceFile = nullptr, int line = 0);
