/*
 * Stands in for the user interface during a test: it records each text it is asked to show and
 * answers prompts from queues filled beforehand. The constructor installs the object as the
 * current interface together with a stop query, and the destructor restores what was there. The
 * windows it opens are small recorders that pass their calls back to it, so one list holds
 * everything in order. A prompt without a queued answer gets a default and is counted.
 */
#include "support/ScriptedUserInterface.h"

#include <utility>

namespace testsupport {

namespace {

// The answer for a prompt the script left open: Yes where the box has such a button, Ok otherwise.
BoxAnswer FirstButton(BoxButtons buttons)
{
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes : BoxAnswer::Ok;
}

// Holds a reference to the interface that opened it, so it must not outlive that interface. The
// same goes for the two recorders below.
class RecordedNotice : public NoticeWindow {
public:
    explicit RecordedNotice(ScriptedUserInterface& ui) : ui(ui) {}
    bool SetText(std::string_view text) override
    {
        ui.Record("notice", "", text);
        return true;
    }

private:
    ScriptedUserInterface& ui;
};

// Both lines are recorded under the same kind, so only their order and text tell them apart.
class RecordedProgressBox : public ProgressBox {
public:
    RecordedProgressBox(ScriptedUserInterface& ui, std::string_view title) : ui(ui), title(title) {}
    bool SetFirstLine(std::string_view text) override
    {
        ui.Record("progress", title, text);
        return true;
    }
    bool SetSecondLine(std::string_view text) override
    {
        ui.Record("progress", title, text);
        return true;
    }
    void SetStopCaption(std::string_view text) override { ui.Record("stop-caption", title, text); }
    void HideStopButton() override { ui.Record("stop-hidden", title, ""); }
    bool TakeStopClick() override { return ui.PollStop(); }

private:
    ScriptedUserInterface& ui;
    // A copy, because the characters behind the view passed in may be gone before the box is.
    std::string title;
};

class RecordedStrip : public ProgressStrip {
public:
    explicit RecordedStrip(ScriptedUserInterface& ui) : ui(ui) {}
    void SetRange(int low, int high) override
    {
        // A range of 0 to 10 is recorded as "0-10".
        ui.Record("strip-range", "", std::to_string(low) + "-" + std::to_string(high));
    }
    void SetStep(int step) override { ui.Record("strip-step", "", std::to_string(step)); }
    void StepIt() override { ui.Record("strip-stepped", "", ""); }
    void SetCaption(std::string_view text) override { ui.Record("strip", "", text); }

private:
    ScriptedUserInterface& ui;
};

} // namespace

namespace {

// The interface whose pending Stop the layers see, as they see the program's box.
ScriptedUserInterface* pressable = nullptr;
// Declared ahead because the constructor below takes its address.
bool StopPressedOnPressable();

} // namespace

// Each installation hands back what it replaced, and these values are kept for the destructor.
// Interfaces can therefore be nested, provided they are destroyed in reverse order.
ScriptedUserInterface::ScriptedUserInterface()
    : previous(SetUserInterface(this)), previousPressable(std::exchange(pressable, this)),
      previousStopQuery(platform::box::InstallStopQuery(&StopPressedOnPressable))
{}

ScriptedUserInterface::~ScriptedUserInterface()
{
    platform::box::InstallStopQuery(previousStopQuery);
    pressable = previousPressable;
    SetUserInterface(previous);
}

// Only looks at the press and leaves it pending; PollStop is what takes it.
bool ScriptedUserInterface::StopPending() const
{
    return stopPressed;
}

namespace {

bool StopPressedOnPressable()
{
    return pressable != nullptr && pressable->StopPending();
}

} // namespace

std::vector<std::string> ScriptedUserInterface::TextsOf(std::string_view kind) const
{
    std::vector<std::string> texts;
    for (const ShownText& s : shown)
        if (s.kind == kind)
            texts.push_back(s.text);
    return texts;
}

// Buttons and icon are not given here and keep their default values, unlike in ShowBox.
void ScriptedUserInterface::Record(std::string kind, std::string_view caption, std::string_view text)
{
    shown.push_back({std::move(kind), std::string(caption), std::string(text)});
}

// A pending press answers one poll and is cleared by it. Otherwise stopPoll names the poll that
// answers true: with 3, the first two calls give false, the third true and the fourth false again.
// Zero turns this off. Polls answered by a press are counted too.
bool ScriptedUserInterface::PollStop()
{
    ++polls;
    if (std::exchange(stopPressed, false))
        return true;
    return stopPoll > 0 && polls == stopPoll;
}

BoxAnswer ScriptedUserInterface::ShowBox(std::string_view caption, std::string_view text, WindowHandle,
                                         BoxButtons buttons, BoxIcon icon)
{
    shown.push_back({"box", std::string(caption), std::string(text), buttons, icon});
    // A box with a single button leaves no choice, so it uses up no queued answer and is not
    // counted as unscripted.
    if (buttons == BoxButtons::Ok)
        return BoxAnswer::Ok;
    if (boxAnswers.empty()) {
        ++unscripted;
        return FirstButton(buttons);
    }
    const BoxAnswer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

// Leaves two entries, the question and then its labels, with the first label as caption and the
// second as text. Without a queued answer the result is 1, and the prompt is counted.
int ScriptedUserInterface::ShowConfirm(std::string_view caption, std::string_view text, WindowHandle,
                                       std::string_view firstLabel, std::string_view secondLabel)
{
    shown.push_back({"confirm", std::string(caption), std::string(text)});
    Record("confirm-buttons", firstLabel, secondLabel);
    if (confirmAnswers.empty()) {
        ++unscripted;
        return 1;
    }
    const int answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::unique_ptr<NoticeWindow> ScriptedUserInterface::OpenNotice(WindowHandle)
{
    // With noWindows set, the three opening functions return null, which lets a test run the
    // callers' path without a window.
    if (noWindows)
        return nullptr;
    return std::make_unique<RecordedNotice>(*this);
}

std::unique_ptr<ProgressBox> ScriptedUserInterface::OpenProgressBox(std::string_view title)
{
    if (noWindows)
        return nullptr;
    return std::make_unique<RecordedProgressBox>(*this, title);
}

std::unique_ptr<ProgressStrip> ScriptedUserInterface::OpenProgressStrip(WindowHandle parent, std::string_view caption)
{
    if (noWindows || parent == nullptr)
        return nullptr;
    // Recorded under the same kind as later caption changes, so the texts of "strip" begin with
    // the opening caption.
    Record("strip", "", caption);
    return std::make_unique<RecordedStrip>(*this);
}

void ScriptedUserInterface::ReportMessage(std::string_view text, const char* sourceFile, int)
{
    // A null file name becomes an empty caption, since a string view must not be built from a null
    // pointer. The source line is not recorded.
    Record("message", sourceFile ? sourceFile : "", text);
}

void ScriptedUserInterface::ReportError(std::string_view text, const char* sourceFile, int)
{
    Record("error", sourceFile ? sourceFile : "", text);
}

} // namespace testsupport
