// The small records the Anchor keeps for its settings: known extensions, print columns, the
// font, colour and page-setup choices of the exports and of printing.
#pragma once

#include "platform/print/LogicalFont.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Window, module and device handles of the desktop; the Qt front end keeps its own.
using WindowHandle = void*;

enum KnownExtensionKind : int32_t {
    KnownExtensionBuiltIn = 1,
    KnownExtensionRegistry = 2,
    KnownExtensionUser = 3,
};

// One extension offered by the extension filter dialog (at most 15 characters).
struct KnownExtension {
    static constexpr std::size_t MaxLength = 15;
    std::string Extension;
    KnownExtensionKind Kind = KnownExtensionBuiltIn;
};

// One column of the printed table (a name of at most 51 characters).
struct PrintField {
    static constexpr std::size_t MaxNameLength = 51;
    std::string Name;
    int32_t Width = 0;
    int32_t Order = 0;
};

// A font description as the font dialog keeps it.
using FontDescription = platform::print::LogicalFont;

// Flags of a font choice: printer fonts, start from the description, effects.
inline constexpr uint32_t FontChoiceFlags = 0x0002 | 0x0040 | 0x0100;
// Flag of a colour choice: the initial colour is given.
inline constexpr uint32_t ColourChoiceFlags = 0x0001;
// Flags of the page setup: margins given, values in thousandths of an inch.
inline constexpr uint32_t PageSetupFlags = 0x0002 | 0x0004;

// Colours are 0x00BBGGRR.
constexpr uint32_t RgbColour(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

struct FontChoice {
    int32_t RecordSize = 60;
    WindowHandle Owner = nullptr;
    WindowHandle DeviceContext = nullptr;
    int32_t PointSize = 0; // tenths of a point
    uint32_t Flags = FontChoiceFlags;
    uint32_t Colour = 0;
    FontDescription Font;
};

struct ColourChoice {
    int32_t RecordSize = 36;
    WindowHandle Owner = nullptr;
    uint32_t Flags = ColourChoiceFlags;
    uint32_t Colour = 0;
};

struct PageSetupRecord {
    static constexpr std::size_t DeviceModeSize = 148;
    WindowHandle Owner = nullptr;
    std::vector<uint8_t> DeviceMode = std::vector<uint8_t>(DeviceModeSize, 0);
    uint32_t Flags = PageSetupFlags;
    int32_t PaperWidth = 8500;
    int32_t PaperHeight = 11000;
    std::array<int32_t, 4> Margins{1000, 1000, 1000, 1000}; // left, top, right, bottom
};
