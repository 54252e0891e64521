// A node made ahead of the walk, on a helper thread, leaves to the walk's own thread what depends
// on the walk's order: the custom attributes a document adds to the catalogue (their ids follow
// the order the walk meets them in, and a document's custom slots the catalogue's size then) and
// every report (see ReportRefusal). While a MadeAhead lives on a thread, the kinds read all they
// read of the file and keep the rest as a finishing step, which the walk runs when it links the
// node; whatever needs the walk's thread for more than that makes the node unusable, and the walk
// makes it again.
#pragma once

#include "shared/base/ReportRefusal.h"

#include <functional>

class MadeAhead {
public:
    using Step = std::function<void()>;

    MadeAhead() noexcept;
    ~MadeAhead();
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;

    // The one of this thread, or null: the kinds then do all of it at once.
    static MadeAhead* Current() noexcept;

    // Keeps the step for the walk; a kind defers one step at most.
    void Defer(Step step);
    // What was made needs the walk's own thread (its document object, a sink of its settings).
    void Refuse() noexcept { refused_ = true; }
    // Whether what was made stands for what the walk would make: nothing refused or reported.
    bool Usable() const noexcept { return !refused_ && !reports_.Refused(); }
    // The step the walk runs as it links the node; empty when there is none.
    Step TakeFinish() noexcept;

private:
    ReportRefusal reports_;
    MadeAhead* previous_;
    Step finish_;
    bool refused_ = false;
};
