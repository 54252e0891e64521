// The data of the streams the structure of a PDF is kept in (cross-reference and object streams):
// unfiltered, or Flate with no predictor or a PNG one of single bytes, the forms qpdf writes.
// Other filters and parameters are not sound here.
#pragma once

#include <string>
#include <string_view>

#include "platform/pdf/SyntaxObjects.h"

namespace platform::pdf {

// The decoded data of a stream whose dictionary is `dictionary` and whose bytes are `raw`.
std::string DecodedStreamData(const SyntaxObject& dictionary, std::string_view raw);

} // namespace platform::pdf
