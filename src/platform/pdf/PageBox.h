// The size a page is shown at, from the boxes of its dictionary: one rule for every reader of them.
#pragma once

#include <optional>

#include "platform/pdf/Page.h"

namespace platform::pdf {

// A rectangle as a PDF array gives it, corners in any order.
struct PageBox {
    double llx = 0;
    double lly = 0;
    double urx = 0;
    double ury = 0;
};

// The crop box clipped to the media box (either alone where the other is absent), width and height
// swapped for a page turned sideways; nothing where the page has neither box.
std::optional<PageSize> ShownPageSize(const std::optional<PageBox>& media, const std::optional<PageBox>& crop,
                                      bool sideways);

} // namespace platform::pdf
