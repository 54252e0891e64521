/*
 * Keeps one replacement check per thread; each scope swaps its own in and puts the previous one
 * back, so nested scopes must end in reverse order.
 */
#include "platform/storage/ReplacementCheck.h"

#include <utility>

namespace platform::storage {

namespace {

ReplacementCheck& Installed()
{
    thread_local ReplacementCheck check;
    return check;
}

} // namespace

ScopedReplacementCheck::ScopedReplacementCheck(ReplacementCheck check)
    : previous_(std::exchange(Installed(), std::move(check)))
{}

ScopedReplacementCheck::~ScopedReplacementCheck()
{
    Installed() = std::move(previous_);
}

const ReplacementCheck& CurrentReplacementCheck()
{
    return Installed();
}

} // namespace platform::storage
