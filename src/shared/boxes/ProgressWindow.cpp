/*
 * Passes range, step and caption calls to a strip obtained once, in the constructor. With no
 * strip, range and step change nothing, but StepIt still beats.
 */
#include "shared/boxes/ProgressWindow.h"

#include "shared/boxes/MemoBox.h"

#include "platform/box/Heartbeat.h"

ProgressWindow::ProgressWindow(WindowHandle parent, std::string_view caption) : caption(caption)
{
    if (parent == nullptr)
        return;
    strip = TheUserInterface().OpenProgressStrip(parent, caption);
    // Not fatal: strip stays null, and later calls take the same path as without a parent.
    if (!strip)
        MemoBox("Progress Window", "Error creating Progress Bar Window");
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::SetRange(int low, int high)
{
    if (strip)
        strip->SetRange(low, high);
}

void ProgressWindow::SetStep(int step)
{
    if (strip)
        strip->SetStep(step);
}

// Each step is a beat: the window gets its turns from the work that steps it.
void ProgressWindow::StepIt()
{
    // Moved before the beat, so the window's turn can already draw the new position.
    if (strip)
        strip->StepIt();
    platform::box::Beat();
}

void ProgressWindow::SetCaption(std::string_view text)
{
    caption = text;
    if (strip)
        strip->SetCaption(text);
    else
        ReportMessage(text, "ProgressWindow", __LINE__);
}
