// What a page dialog chose, in the form the page-setup records of the settings keep: the device
// mode's orientation (1 portrait, 2 landscape) and the paper and margins in thousandths of an inch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class QPageLayout;

namespace platform::print {

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

struct PageSetupValues {
    int16_t orientation = 0;
    int32_t paperWidth = 0;
    int32_t paperHeight = 0;
    std::array<int32_t, 4> margins{}; // left, top, right, bottom

    bool operator==(const PageSetupValues&) const = default;
};

// The paper as it lies (landscape gives the wider side as the width) and the margins.
PageSetupValues PageSetupFromLayout(const QPageLayout& layout);

// The orientation field of a device mode: a 16-bit number after the 32-byte device name and the
// version, size and field words. 0 when the block is too short to hold it.
inline constexpr std::size_t DeviceModeOrientationOffset = 44;
int16_t ReadDeviceModeOrientation(std::span<const uint8_t> deviceMode);
void WriteDeviceModeOrientation(std::span<uint8_t> deviceMode, int16_t orientation);

} // namespace platform::print
