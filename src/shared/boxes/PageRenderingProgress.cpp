#include "shared/boxes/PageRenderingProgress.h"

#include "platform/box/Heartbeat.h"
#include "shared/boxes/UserInterface.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

using platform::xml::RenderProgress;
using Clock = std::chrono::steady_clock;

// A page made within this time shows no window; after it, the box is redrawn and the event loop
// given a turn this often.
constexpr std::chrono::milliseconds QuietTime(150);
constexpr std::chrono::milliseconds UpdateInterval(20);

std::string Megabytes(std::uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string WithThousands(std::uint64_t count)
{
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

std::string StepText(const RenderProgress& progress)
{
    switch (progress.step) {
    case RenderProgress::Reading:
        return "Reading the document: " + Megabytes(progress.read) + " of " + Megabytes(progress.documentBytes) + " MB";
    case RenderProgress::Styling:
        return "Applying the stylesheet: " + WithThousands(progress.applied) + " instructions run";
    default: return "Writing the page: " + Megabytes(progress.written) + " MB";
    }
}

// The box and the status text while the render runs.
class RenderingShown {
public:
    explicit RenderingShown(const std::string& pagePath)
        : box_(TheUserInterface().OpenProgressBox("Page Rendering Progress Information")),
          what_("Making the page " + pagePath)
    {
        if (box_)
            box_->HideStopButton();
        TheUserInterface().ShowStatus(what_ + " ...");
    }
    ~RenderingShown() { TheUserInterface().ShowStatus(""); }
    RenderingShown(const RenderingShown&) = delete;
    RenderingShown& operator=(const RenderingShown&) = delete;

    void Update(const RenderProgress& progress, Clock::duration elapsed)
    {
        if (!box_)
            return;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", std::chrono::duration<double>(elapsed).count());
        box_->SetFirstLine(what_ + " (" + seconds + " s)");
        box_->SetSecondLine(StepText(progress));
    }

private:
    std::unique_ptr<ProgressBox> box_;
    std::string what_;
};

// The render's ticks on the calling thread: after the quiet time the box opens, then at most every
// update interval its lines are set and the event loop is given its turn.
class RenderingWatch {
public:
    explicit RenderingWatch(std::string pagePath) : pagePath_(std::move(pagePath)) {}

    void Tick(const RenderProgress& progress) noexcept
    {
        const Clock::time_point now = Clock::now();
        if (now - lastUpdate_ < UpdateInterval || now - start_ < QuietTime)
            return;
        lastUpdate_ = now;
        try {
            if (!shown_)
                shown_ = std::make_unique<RenderingShown>(pagePath_);
            shown_->Update(progress, now - start_);
            platform::box::Beat();
        } catch (...) {
            // A window that cannot be drawn leaves the page to be made without it.
        }
    }

private:
    std::string pagePath_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastUpdate_{};
    std::unique_ptr<RenderingShown> shown_;
};

} // namespace

platform::xml::RenderOutcome RenderPageShowingProgress(std::string_view xmlPath)
{
    RenderingWatch watch(platform::xml::RenderedPagePath(xmlPath));
    RenderProgress progress;
    progress.tick = [&watch](const RenderProgress& now) { watch.Tick(now); };
    return platform::xml::RenderPage(xmlPath, &progress);
}
