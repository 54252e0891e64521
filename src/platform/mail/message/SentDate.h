// The sent time of a mail as late-bound callers read it: a local automation date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/com/Variant.h"

namespace platform::mail {

// The date that stands for "none": 4501-01-01 00:00.
inline constexpr platform::com::DATE NoDate = 949998.0;

// Local time of the instant; NoDate without one or outside what dates can hold.
platform::com::DATE SentOnDate(std::optional<int64_t> sentUtc);

// "YYYY-MM-DD HH:MM:SS" in local time; empty without a time.
std::string LocalTimeText(std::optional<int64_t> sentUtc);

} // namespace platform::mail
