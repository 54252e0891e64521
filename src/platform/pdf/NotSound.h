// Thrown where the light reading of a PDF's structure meets anything it does not know to be
// sound; the reading is then left to qpdf, which decides what the file holds.
#pragma once

namespace platform::pdf {

struct NotSound {};

// Thrown where a parse ran to the end of the bytes it was given before the end of the file: more of
// the file may finish it.
struct NeedMoreBytes {};

} // namespace platform::pdf
