#include "app/boxes/ProgressPump.h"

#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A quarter second is the most the user may wait for a sign of life; turning five times as often
// leaves room for a slow row.
constexpr auto TurnInterval = std::chrono::milliseconds(50);

// GUI-thread state: the open pumps (the last one shows the count), the beats seen, the last turn.
std::vector<ProgressPump*>& OpenPumps()
{
    static std::vector<ProgressPump*> open;
    return open;
}
std::uint64_t beats = 0;
Clock::time_point lastTurn;
bool turning = false;
platform::box::BeatFunction replaced = nullptr;
platform::box::StopQueryFunction replacedQuery = nullptr;

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

ProgressPump::ProgressPump(ShowCount show, StopClicked stopClicked)
    : show_(std::move(show)), stopClicked_(std::move(stopClicked)), beatsAtOpen_(beats)
{
    if (OpenPumps().empty()) {
        replaced = platform::box::InstallBeatFunction(&ProgressPump::Beat);
        replacedQuery = platform::box::InstallStopQuery(&ProgressPump::StopPending);
        lastTurn = Clock::now();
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
    }
}

bool ProgressPump::StopPending()
{
    if (!OnGuiThread())
        return false;
    const std::vector<ProgressPump*>& open = OpenPumps();
    return std::any_of(open.begin(), open.end(),
                       [](const ProgressPump* pump) { return pump->stopClicked_ && pump->stopClicked_(); });
}

void ProgressPump::Beat()
{
    if (!OnGuiThread() || turning || OpenPumps().empty())
        return;
    ++beats;
    const Clock::time_point now = Clock::now();
    if (now - lastTurn < TurnInterval)
        return;
    turning = true;
    const ProgressPump& shown = *OpenPumps().back();
    if (shown.show_)
        shown.show_(beats - shown.beatsAtOpen_);
    QCoreApplication::processEvents();
    lastTurn = Clock::now();
    turning = false;
}
