#include "export/word/WordProgress.h"

#include "platform/box/Heartbeat.h"
#include "shared/boxes/ProgressWindow.h"

#include <algorithm>

namespace {

// The save writes the header's, the footer's and the parameter block's paragraphs besides the data
// part's, and the package's parts; they come to a few beats.
constexpr uint64_t OtherSaveBeats = 20;

// One segment moves at a time: the document steps run one after the other.
BeatsAdvance* active = nullptr;

} // namespace

WordDocumentShare ReckonDocumentShare(uint64_t lines)
{
    // The data part's font and the end mark are quick and beat nothing: one beat stands for them.
    // Saving beats each paragraph as it is written out and again as the file is read back.
    return {lines, 1, 2 * lines + OtherSaveBeats};
}

void WordProgress::Plan(uint64_t beats)
{
    planned_ = std::max<uint64_t>(beats, 1);
    high_ = std::min(planned_, MaxBarHigh);
    done_ = 0;
    shown_ = 0;
    if (window_) {
        window_->SetRange(0, static_cast<int>(high_));
        window_->SetStep(1);
    }
    Advance();
}

void WordProgress::Advance(uint64_t beats)
{
    AdvanceTo(done_ + beats);
}

void WordProgress::AdvanceTo(uint64_t beats)
{
    if (planned_ == 0)
        return; // nothing planned: no bar
    done_ = std::clamp(beats, done_, planned_);
    const uint64_t position = done_ * high_ / planned_;
    for (; shown_ < position; ++shown_)
        if (window_)
            window_->StepIt();
}

BeatsAdvance::BeatsAdvance(WordProgress& progress, uint64_t from, uint64_t length, uint64_t expected)
    : progress_(progress), from_(from), length_(length), expected_(std::max<uint64_t>(expected, 1)),
      previous_(platform::box::InstallBeatFunction(&BeatsAdvance::OnBeat))
{
    active = this;
}

BeatsAdvance::~BeatsAdvance()
{
    platform::box::InstallBeatFunction(previous_);
    active = nullptr;
}

void BeatsAdvance::OnBeat()
{
    if (active)
        active->Beat();
}

void BeatsAdvance::Beat()
{
    // A step of the bar beats too, inside the beat that made it: no work of its own.
    if (stepping_)
        return;
    if (previous_)
        previous_();
    stepping_ = true;
    ++seen_;
    progress_.AdvanceTo(from_ + std::min(length_, seen_ * length_ / expected_));
    stepping_ = false;
}
