#include "model/kinds/MadeAhead.h"

#include <utility>

namespace {

MadeAhead*& CurrentMadeAhead() noexcept
{
    thread_local MadeAhead* current = nullptr;
    return current;
}

} // namespace

MadeAhead::MadeAhead() noexcept : previous_(std::exchange(CurrentMadeAhead(), this)) {}

MadeAhead::~MadeAhead()
{
    CurrentMadeAhead() = previous_;
}

MadeAhead* MadeAhead::Current() noexcept
{
    return CurrentMadeAhead();
}

void MadeAhead::Defer(Step step)
{
    if (finish_)
        refused_ = true; // one step a node: a second would say the kinds changed under it
    finish_ = std::move(step);
}

MadeAhead::Step MadeAhead::TakeFinish() noexcept
{
    return std::exchange(finish_, {});
}
