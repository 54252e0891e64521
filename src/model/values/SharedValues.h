// Values that many attribute objects read alike, made once for the process: most files of a
// folder were written on a few days, and most share their type with many others. An object lends
// its slot one of them (ValueSlot::Lent) where it would otherwise make a value of its own, and
// makes the value its own before it may change it. Never changed, never freed.
#pragma once

#include "model/values/PropertyValue.h"
#include "platform/time/FileTime.h"

#include <string_view>

// The Date value the instant gives (its local day); null when the process keeps too many already.
const PropertyValue* SharedDate(platform::time::FileTime instant);
// The Text value of a short text without null characters; null for a longer one or when the
// process keeps too many already.
const PropertyValue* SharedShortText(std::string_view text);
