/*
 * Turns reported shares of a read into single steps of a progress window, through a static
 * callback that finds the living bar by a file-wide pointer.
 */
#include "operations/import/ReadShareBar.h"

#include "shared/boxes/ProgressWindow.h"

#include <algorithm>

namespace {

ReadShareBar* active = nullptr;

} // namespace

ReadShareBar::ReadShareBar(ProgressWindow& window)
    : window_(window), previous_(platform::box::InstallReadShareFunction(&ReadShareBar::OnShare))
{
    window_.SetRange(0, Positions);
    window_.SetStep(1);
    active = this;
}

ReadShareBar::~ReadShareBar()
{
    platform::box::InstallReadShareFunction(previous_);
    active = nullptr;
}

void ReadShareBar::OnShare(double share)
{
    if (active)
        active->MoveTo(share);
}

// One step at a time, never back: the bar's steps wrap at its top.
void ReadShareBar::MoveTo(double share)
{
    // The share is clamped first: 0.25 gives position 250, and 1.7 gives 1000.
    const int position = static_cast<int>(std::clamp(share, 0.0, 1.0) * Positions);
    for (; shown_ < position; ++shown_)
        window_.StepIt();
}
