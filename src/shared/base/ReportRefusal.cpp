/*
 * Keeps a chain of live refusals per thread, the newest at its head taking the mark; each puts its
 * predecessor back when it ends, so they must end in reverse order of construction.
 */
#include "shared/base/ReportRefusal.h"

#include <utility>

namespace {

ReportRefusal*& CurrentRefusal() noexcept
{
    thread_local ReportRefusal* current = nullptr;
    return current;
}

} // namespace

ReportRefusal::ReportRefusal() noexcept : previous_(std::exchange(CurrentRefusal(), this)) {}

ReportRefusal::~ReportRefusal()
{
    CurrentRefusal() = previous_;
}

bool ReportRefusedHere() noexcept
{
    ReportRefusal* refusal = CurrentRefusal();
    if (refusal == nullptr)
        return false;
    refusal->refused_ = true;
    return true;
}
