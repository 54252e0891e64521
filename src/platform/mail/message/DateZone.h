// The zone of a Date header, read as RFC 5322 section 4.3 reads the obsolete names.
#pragma once

#include <string>
#include <string_view>

namespace platform::mail {

// The Date value with an alphabetic zone at its end written as the offset it stands for,
// whatever its case: UT and GMT +0000, the North American names their hours, and the military
// letters and every other name -0000 (the time is UTC, its place unknown). Other values are
// returned as they are.
std::string NumericDateZone(std::string_view value);

} // namespace platform::mail
