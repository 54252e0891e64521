// Late-bound automation calls by member name on a server's dispatch interface, with a report
// title that names the wrapper's user in its boxes.
#pragma once

#include "platform/com/Interfaces.h"
#include "shared/base/Base.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class AutomationWrapper : public Base {
public:
    using VARIANT = platform::com::VARIANT;
    using IDispatch = platform::com::IDispatch;
    using WORD = platform::com::WORD;

    // Application kinds: 0 Acrobat, 1 Outlook, 2 Excel (kept, not consulted).
    explicit AutomationWrapper(int applicationKind);

    // Stores a copy of the title; none keeps the current one.
    void SetReportTitle(std::optional<std::string_view> title);
    void FreeReportTitle();
    void SetThrowOnError();
    void ClearThrowOnError();

    // One call: flags 1 method, 2 property read, 4 property write (passed on unchanged); n
    // arguments follow, last argument first (the first given becomes argument n). 1 when the
    // member was invoked, else 0; result, when given, receives the server's result. The caller
    // owns the arguments and the result. n is the number of arguments given.
    template <class... Arguments>
    int AutoWrap(WORD flags, VARIANT* result, IDispatch* dispatch, const char16_t* name, int n,
                 const Arguments&... arguments)
    {
        static_assert((std::is_convertible_v<const Arguments&, const VARIANT&> && ...),
                      "AutoWrap takes VARIANT arguments");
        const std::vector<VARIANT> given{static_cast<const VARIANT&>(arguments)...};
        const size_t count = n < 0 ? 0 : std::min(static_cast<size_t>(n), given.size());
        return AutoWrapArguments(flags, result, dispatch, name, std::span<const VARIANT>(given.data(), count));
    }

    int AutoWrapArguments(WORD flags, VARIANT* result, IDispatch* dispatch, const char16_t* name,
                          std::span<const VARIANT> arguments);

    bool ThrowsOnError() const { return throwOnError; }
    const std::optional<std::string>& ReportTitle() const { return reportTitle; }
    int ApplicationKind() const { return applicationKind; }
    int CallCount() const { return callCounter; }

private:
    bool throwOnError = false;
    std::optional<std::string> reportTitle;
    int applicationKind;
    int callCounter = 0;
};
