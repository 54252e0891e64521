#include "app/boxes/ProgressPump.h"

#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"

#include <QCoreApplication>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

// A quarter second is the most the user may wait for a sign of life; turning five times as often
// leaves room for a slow row.
constexpr std::chrono::nanoseconds TurnInterval = std::chrono::milliseconds(50);

// The kernel's coarse clock: a read of a shared page, a few milliseconds fine, where the precise
// one costs a counter read at every row of an export.
std::chrono::nanoseconds CoarseNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// State of the thread the windows are open on (the GUI thread): the open pumps (the last one shows
// the count), the beats seen, the last turn. A worker's beat sees its own flag false and stops there.
std::vector<ProgressPump*>& OpenPumps()
{
    static std::vector<ProgressPump*> open;
    return open;
}
thread_local bool pumpsOpenHere = false;
std::uint64_t beats = 0;
std::chrono::nanoseconds lastTurn{};
bool turning = false;
platform::box::BeatFunction replaced = nullptr;
platform::box::StopQueryFunction replacedQuery = nullptr;

} // namespace

ProgressPump::ProgressPump(ShowCount show, StopClicked stopClicked)
    : show_(std::move(show)), stopClicked_(std::move(stopClicked)), beatsAtOpen_(beats)
{
    if (OpenPumps().empty()) {
        replaced = platform::box::InstallBeatFunction(&ProgressPump::Beat);
        replacedQuery = platform::box::InstallStopQuery(&ProgressPump::StopPending);
        lastTurn = CoarseNow();
        pumpsOpenHere = true;
    }
    OpenPumps().push_back(this);
}

// Windows may close in any order.
ProgressPump::~ProgressPump()
{
    std::vector<ProgressPump*>& open = OpenPumps();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (open.empty()) {
        platform::box::InstallBeatFunction(replaced);
        platform::box::InstallStopQuery(replacedQuery);
        pumpsOpenHere = false;
    }
}

bool ProgressPump::StopPending()
{
    if (!pumpsOpenHere)
        return false;
    const std::vector<ProgressPump*>& open = OpenPumps();
    return std::any_of(open.begin(), open.end(),
                       [](const ProgressPump* pump) { return pump->stopClicked_ && pump->stopClicked_(); });
}

void ProgressPump::Beat()
{
    if (!pumpsOpenHere)
        return;
    ++beats;
    TurnIfDue();
}

void ProgressPump::TurnIfDue()
{
    if (!pumpsOpenHere || turning || CoarseNow() - lastTurn < TurnInterval)
        return;
    turning = true;
    // A window asking for a turn itself before any beat has nothing to count yet.
    const ProgressPump& shown = *OpenPumps().back();
    if (shown.show_ && beats > shown.beatsAtOpen_)
        shown.show_(beats - shown.beatsAtOpen_);
    QCoreApplication::processEvents();
    lastTurn = CoarseNow();
    turning = false;
}
