// The page-setup record of the page dialogs: the device mode's orientation and the paper and
// margins in thousandths of an inch, as the settings keep them.
#pragma once

#include <cstdint>

class QPageLayout;

namespace platform::print {

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

struct PageSetupRecord {
    int16_t orientation = 0;   // 0 while no device mode has been chosen
    int32_t paperWidth = 8500;
    int32_t paperHeight = 11000;
    int32_t marginLeft = 1000;
    int32_t marginTop = 1000;
    int32_t marginRight = 1000;
    int32_t marginBottom = 1000;

    bool operator==(const PageSetupRecord&) const = default;
};

// The record of a chosen page layout: the paper as it lies (landscape gives the wider side as the
// width), the margins, and orientation 1 or 2.
PageSetupRecord PageSetupFromLayout(const QPageLayout& layout);

} // namespace platform::print
