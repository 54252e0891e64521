// The device record of a printer as printing keeps it: the orientation code (1 portrait,
// 2 landscape) and the paper code (1 Letter, 5 Legal, 9 A4, ...), with the paper's size.
#pragma once

#include <cstdint>

namespace platform::print {

inline constexpr int32_t Portrait = 1;
inline constexpr int32_t Landscape = 2;

inline constexpr int32_t PaperLetter = 1;
inline constexpr int32_t PaperLegal = 5;
inline constexpr int32_t PaperA4 = 9;

struct DeviceMode {
    int32_t Orientation = Portrait;
    int32_t PaperCode = PaperLetter;
};

// A paper's width and height in thousandths of an inch, portrait.
struct PaperSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The portrait size of a known paper code; nothing for a code of no known paper.
bool PaperSizeOfCode(int32_t code, PaperSize& size);

} // namespace platform::print
