#include "shared/boxes/PageRenderingProgress.h"

#include "platform/box/Heartbeat.h"
#include "shared/boxes/UserInterface.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

namespace {

using platform::xml::RenderProgress;
using Clock = std::chrono::steady_clock;

// A page made within this time shows no window; after it, the box is redrawn this often.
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
    switch (progress.step.load()) {
    case RenderProgress::Reading:
        return "Reading the document: " + Megabytes(progress.read) + " of " + Megabytes(progress.documentBytes)
            + " MB";
    case RenderProgress::Styling: return "Applying the stylesheet: " + WithThousands(progress.made) + " nodes made";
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
        std::snprintf(seconds, sizeof seconds, "%.1f",
                      std::chrono::duration<double>(elapsed).count());
        box_->SetFirstLine(what_ + " (" + seconds + " s)");
        box_->SetSecondLine(StepText(progress));
    }

private:
    std::unique_ptr<ProgressBox> box_;
    std::string what_;
};

} // namespace

platform::xml::RenderOutcome RenderPageShowingProgress(std::string_view xmlPath)
{
    const Clock::time_point start = Clock::now();
    RenderProgress progress;
    // The future waits for the worker on every path out, so the progress outlives it.
    std::future<platform::xml::RenderOutcome> done = std::async(
        std::launch::async, [&progress, path = std::string(xmlPath)] { return platform::xml::RenderPage(path, &progress); });
    if (done.wait_for(QuietTime) == std::future_status::ready)
        return done.get();
    RenderingShown shown(platform::xml::RenderedPagePath(xmlPath));
    do {
        shown.Update(progress, Clock::now() - start);
        platform::box::Beat();
    } while (done.wait_for(UpdateInterval) != std::future_status::ready);
    return done.get();
}
