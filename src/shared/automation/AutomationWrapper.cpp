#include "shared/automation/AutomationWrapper.h"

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

AutomationWrapper::AutomationWrapper(int applicationKind) : applicationKind(applicationKind)
{
}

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
    // 1. Every box of a call carries the user's title; without one nothing is invoked.
    if (!reportTitle) {
        if (const ComReportSettings settings = CurrentComReportSettings(); settings.VerboseCom)
            MemoBox("Autowrap", "Automation Exception Report Title not set", settings.OwnerWindow);
        return 0;
    }
    // 2.
    if (!dispatch) {
        MemoBox(*reportTitle, ProblemReport("NULL IDispatch passed to AutoWrap method "));
        return 0;
    }
    // 3.
    DISPID member = DISPID_UNKNOWN;
    const OLECHAR* names[] = {name};
    if (!name || Failed(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member))) {
        MemoBox(*reportTitle, ProblemReport("Unknown property name "));
        return 0;
    }
    // 4.
    ++callCounter;
    // 5. A shallow copy of the arguments, as the caller keeps owning what they hold.
    std::vector<VARIANT> argumentArray(arguments.begin(), arguments.end());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = argumentArray.empty() ? nullptr : argumentArray.data();
    params.cArgs = static_cast<uint32_t>(argumentArray.size());
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    // 6. The exception record and the argument index are not read, only freed.
    EXCEPINFO exception;
    uint32_t argumentError = 0;
    const HRESULT hr = dispatch->Invoke(member, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result, &exception,
                                        &argumentError);
    ClearExcepInfo(&exception);
    // 7.
    if (Succeeded(hr))
        return 1;
    // 8.
    if (!throwOnError)
        return 0;
    const std::string report = ProblemReport("Invoke method failed ");
    MemoBox("Autowrap", report);
    throw Exception(report, ExceptionSeverity::Fatal, "AutomationWrapper", __LINE__);
}
