#include "shared/automation/AutomationWrapper.h"

#include "platform/com/MemberCall.h"
#include "shared/automation/ComReportSettings.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"

#include <string>

using namespace platform::com;

namespace {

constexpr std::string_view ProblemText =
    "Quiddex has faced some problems. Please close the application and re-start again. ";

std::string ProblemReport(std::string_view detail)
{
    return std::string(ProblemText) + "\n\n" + std::string(detail);
}

} // namespace

AutomationWrapper::AutomationWrapper(int applicationKind) : applicationKind(applicationKind) {}

void AutomationWrapper::SetReportTitle(std::optional<std::string_view> title)
{
    if (title)
        reportTitle = std::string(*title);
}

void AutomationWrapper::FreeReportTitle()
{
    reportTitle.reset();
}

void AutomationWrapper::SetThrowOnError()
{
    throwOnError = true;
}

void AutomationWrapper::ClearThrowOnError()
{
    throwOnError = false;
}

int AutomationWrapper::AutoWrapArguments(WORD flags, VARIANT* result, IDispatch* dispatch, const char16_t* name,
                                         std::span<const VARIANT> arguments)
{
    // Every box of a call carries the user's title; without one nothing is invoked.
    if (!reportTitle) {
        if (const ComReportSettings settings = CurrentComReportSettings(); settings.VerboseCom)
            MemoBox("Autowrap", "Automation Exception Report Title not set", settings.OwnerWindow);
        return 0;
    }
    // No object to call: said in a box, and nothing is invoked.
    if (!dispatch) {
        MemoBox(*reportTitle, ProblemReport("NULL IDispatch passed to AutoWrap method "));
        return 0;
    }
    // The member is looked up by name before it is called.
    DISPID member = DISPID_UNKNOWN;
    if (!name || Failed(FindMemberId(*dispatch, name, member))) {
        MemoBox(*reportTitle, ProblemReport("Unknown property name "));
        return 0;
    }
    // Every call that reaches the server is counted, whatever its outcome.
    ++callCounter;
    // The caller keeps owning the arguments; the server's exception record is not read.
    const HRESULT hr = InvokeMemberId(*dispatch, member, flags, arguments, result);
    if (Succeeded(hr))
        return 1;
    // A failed call is 0, or a fatal exception with its report when the caller asked to be stopped.
    if (!throwOnError)
        return 0;
    const std::string report = ProblemReport("Invoke method failed ");
    MemoBox("Autowrap", report);
    throw Exception(report, ExceptionSeverity::Fatal, "AutomationWrapper", __LINE__);
}
