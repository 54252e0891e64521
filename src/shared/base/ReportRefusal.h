// Work a helper thread does ahead of the thread that reports it must not report itself: its boxes
// and log entries would come out of their order, and the order is the user's way of telling what
// went wrong where. While a ReportRefusal lives on a thread, a box, report or log entry asked for
// there is left out and the refusal remembers it; the work is then done again on the thread that
// reports, in its order.
#pragma once

class ReportRefusal {
public:
    ReportRefusal() noexcept;
    ~ReportRefusal();
    ReportRefusal(const ReportRefusal&) = delete;
    ReportRefusal& operator=(const ReportRefusal&) = delete;

    // Whether anything was left out since it began.
    bool Refused() const noexcept { return refused_; }

private:
    friend bool ReportRefusedHere() noexcept;
    ReportRefusal* previous_;
    bool refused_ = false;
};

// Whether this thread refuses reports now; the refusal notes that one was asked for. The caller
// then leaves its report out.
bool ReportRefusedHere() noexcept;
