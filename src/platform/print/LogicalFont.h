// A logical font as printing and the font dialogs keep it: the face, the height in device pixels
// (negative: the character height without the internal leading), the weight and the style bits.
#pragma once

#include <cstdint>
#include <string>

namespace platform::print {

// The weights the program uses.
inline constexpr int32_t NormalWeight = 400;
inline constexpr int32_t BoldWeight = 700;
// Low bits of PitchAndFamily.
inline constexpr uint8_t FixedPitch = 1;
inline constexpr uint8_t VariablePitch = 2;

struct LogicalFont {
    static constexpr std::size_t MaxFaceLength = 31;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Escapement = 0;
    int32_t Orientation = 0;
    int32_t Weight = 0;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    std::string FaceName;
};

} // namespace platform::print
