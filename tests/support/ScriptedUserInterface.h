// A user interface for tests: it records every caption and text it is given and answers boxes,
// confirm dialogs and Stop polls from a script. A prompt the script does not answer gets the
// first button and is counted, so a test can insist that every prompt was expected.
#pragma once

#include "platform/box/StopQuery.h"
#include "shared/boxes/UserInterface.h"

#include <deque>
#include <string>
#include <vector>

namespace testsupport {

struct ShownText {
    std::string kind;    // "box", "confirm", "notice", "progress", "strip", "message", "error"
    std::string caption; // box caption, progress title, first label of a confirm, source file of a report
    std::string text;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
};

class ScriptedUserInterface : public UserInterface {
public:
    // Installs itself for its lifetime and restores the interface installed before.
    ScriptedUserInterface();
    ~ScriptedUserInterface() override;
    ScriptedUserInterface(const ScriptedUserInterface&) = delete;
    ScriptedUserInterface& operator=(const ScriptedUserInterface&) = delete;

    // The answers, consumed in order.
    void AnswerBox(BoxAnswer answer) { boxAnswers.push_back(answer); }
    void AnswerConfirm(int answer) { confirmAnswers.push_back(answer); }
    // The progress box reports a click on Stop at the given poll (1 = the first).
    void StopAtPoll(int poll) { stopPoll = poll; }
    // A click on Stop now: pending (platform::box::StopPending) until the next poll takes it.
    void PressStop() { stopPressed = true; }
    // Boxes opened from now on report "no window" (the fall-back paths).
    void WithoutWindows(bool without) { noWindows = without; }

    const std::vector<ShownText>& Shown() const { return shown; }
    std::vector<std::string> TextsOf(std::string_view kind) const;
    int UnscriptedPrompts() const { return unscripted; }
    void Clear() { shown.clear(); }

    BoxAnswer ShowBox(std::string_view caption, std::string_view text, WindowHandle owner, BoxButtons buttons,
                      BoxIcon icon) override;
    int ShowConfirm(std::string_view caption, std::string_view text, WindowHandle owner, std::string_view firstLabel,
                    std::string_view secondLabel) override;
    std::unique_ptr<NoticeWindow> OpenNotice(WindowHandle owner) override;
    std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view title) override;
    std::unique_ptr<ProgressStrip> OpenProgressStrip(WindowHandle parent, std::string_view caption) override;
    void ReportMessage(std::string_view text, const char* sourceFile, int line) override;
    void ReportError(std::string_view text, const char* sourceFile, int line) override;

    // Used by the recorded windows.
    void Record(std::string kind, std::string_view caption, std::string_view text);
    bool PollStop();
    bool StopPending() const;

private:
    UserInterface* previous = nullptr;
    ScriptedUserInterface* previousPressable = nullptr;
    platform::box::StopQueryFunction previousStopQuery = nullptr;
    std::vector<ShownText> shown;
    std::deque<BoxAnswer> boxAnswers;
    std::deque<int> confirmAnswers;
    int unscripted = 0;
    int polls = 0;
    int stopPoll = 0;
    bool stopPressed = false;
    bool noWindows = false;
};

} // namespace testsupport
