// A progress bar laid over the bottom edge of a window, stepped by the running command; it has no
// Stop. Created without a parent it shows nothing and accepts every call. Every step is also a
// beat (platform/box/Heartbeat.h), so the window is drawn while the command runs.
#pragma once

#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

#include <memory>
#include <string>
#include <string_view>

class ProgressWindow : public Base {
public:
    ProgressWindow(WindowHandle parent, std::string_view caption);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void SetRange(int low, int high);
    void SetStep(int step);
    void StepIt();
    // Without a window the caption goes to the message hook.
    void SetCaption(std::string_view text);

private:
    std::string caption;
    std::unique_ptr<ProgressStrip> strip;
};
