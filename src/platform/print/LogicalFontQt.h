// Logical fonts to Qt fonts and back.
#pragma once

#include "platform/print/LogicalFont.h"

#include <QFont>

namespace platform::print {

// Face, pixel height (a negative height is the character height), weight 400 or 700, italic; a
// fixed pitch asks for a typewriter face, so a missing face falls back to a monospace one.
QFont ToQFont(const LogicalFont& font);
// The logical font of a Qt font whose pixel size is known (the point size is not taken).
LogicalFont FromQFont(const QFont& font, int32_t pixelHeight);

} // namespace platform::print
