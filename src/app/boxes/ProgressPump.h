// While a progress window of a long command is open, the command's beats (platform/box Heartbeat)
// give the event loop a turn at most every 50 ms, so the window is drawn, counts on and its Stop is
// seen. The progress windows are application-modal: a turn can paint and take a Stop click, never
// start a second command over the result being worked on. A Stop clicked in a window and not yet
// taken by its command is what platform::box::StopPending answers, so a long read in the layers
// can give up before the command looks.
#pragma once

#include <cstdint>
#include <functional>

class ProgressPump {
public:
    // Called on each turn with the beats counted since the window opened.
    using ShowCount = std::function<void(std::uint64_t beats)>;
    // Whether the window holds a Stop click its command has not taken.
    using StopClicked = std::function<bool()>;

    explicit ProgressPump(ShowCount show, StopClicked stopClicked = {});
    ~ProgressPump();
    ProgressPump(const ProgressPump&) = delete;
    ProgressPump& operator=(const ProgressPump&) = delete;

    // A beat counted, and a turn of the event loop if the last one is 50 ms old (on the thread the
    // windows are open on; elsewhere nothing).
    static void Beat();
    // Whether an open window holds a Stop click (GUI thread only; else false).
    static bool StopPending();
    // The same gate for a window that asks for a turn itself (to see its Stop): a turn if one is due.
    static void TurnIfDue();

private:
    ShowCount show_;
    StopClicked stopClicked_;
    std::uint64_t beatsAtOpen_;
};
