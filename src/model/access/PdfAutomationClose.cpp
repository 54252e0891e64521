/*
 * Holds one replaceable close function and runs it so that no failure gets out; an empty one is
 * skipped.
 */
#include "model/access/PdfAutomationClose.h"

#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"

#include <exception>
#include <string>

namespace {

std::function<void()>& Installed()
{
    // A local static is built on first use, so a close can be installed while other files' static
    // objects are still being initialised.
    static std::function<void()> close;
    return close;
}

} // namespace

void ClosePdfAutomationQuietly() noexcept
{
    try {
        if (Installed())
            Installed()();
    } catch (const Exception&) {
        // Already in the exception log.
    } catch (const std::exception& failure) {
        LogError(std::string("Closing the PDF automation failed: ") + failure.what());
    } catch (...) {
        LogError("Closing the PDF automation failed");
    }
}

std::function<void()> SetPdfAutomationClose(std::function<void()> close)
{
    // The old function is moved out before the slot is overwritten.
    std::function<void()> previous = std::move(Installed());
    Installed() = std::move(close);
    return previous;
}
