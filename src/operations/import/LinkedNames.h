// Names and locations that are no UTF-8 come back whole: a cell or an attribute shows such a
// byte as U+FFFD, while the file link beside it keeps the location's bytes percent-encoded. A
// text read is replaced only by bytes it shows, so an edited cell keeps what the user wrote. A
// name of blanks alone, which reads as no value, comes back from the location as well.
#pragma once

#include "model/kinds/FATFile.h"

#include <string_view>

// Whether `shown` is how a writer that cleans texts shows `bytes`: the same characters, a
// U+FFFD standing for a byte that is no UTF-8 or a character XML cannot hold.
bool ShowsAs(std::string_view bytes, std::string_view shown);

// FILE_LOCATION becomes the linked path when the location read shows it.
void TakeLinkedLocation(FATFile& attributes, std::string_view linkedPath);

// FILE_NAME becomes the last component of FILE_LOCATION when the name read shows it, or when the
// name read is empty or blanks and that component is blanks alone.
void TakeNameFromLocation(FATFile& attributes);
