// The major version of the browser that shows the exported XML views.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The leading digits before the first "." of a version text; 0 without a "." or without digits.
int32_t MajorVersionOf(std::string_view version);

// The major version of the registry's browser version ("6.0" unless the registry file says
// otherwise); 0 when it can't be read.
int32_t GetIEVersion();

// The box of a task refused for the registry's browser version: where the version was read and
// that the page needs nothing installed, as any web browser opens it.
std::string BrowserVersionRefusal(std::string_view task);
