// A printer's drawing surface as the print code uses it: documents and pages, the printer's
// pixels per inch and unprintable edges, one selected font, text put by the top of its character
// cell, opaque text backgrounds and one-pixel lines. Coordinates are device pixels from the
// printable area's top left corner.
#pragma once

#include "platform/print/DeviceMode.h"
#include "platform/print/LogicalFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::print {

// The extent of a text in the selected font.
struct TextExtent {
    int32_t Width = 0;
    int32_t Height = 0;
};

class PrintDevice {
public:
    // The named printer of the installed list, set up with the device record (null: the printer's
    // own defaults); null when no printer has that name. A printer that writes a file writes the
    // output file: a file there is replaced only by a whole document.
    static std::unique_ptr<PrintDevice> Open(std::string_view printerName, const DeviceMode* mode,
                                             std::string_view outputFile = {});
    ~PrintDevice();
    PrintDevice(const PrintDevice&) = delete;
    PrintDevice& operator=(const PrintDevice&) = delete;

    bool StartDocument(std::string_view name);
    bool EndDocument();
    // Pages after the first begin on a new sheet.
    bool StartPage();
    bool EndPage();

    int32_t PixelsPerInchX() const;
    int32_t PixelsPerInchY() const;
    // The unprintable edge at the left and at the top of the paper.
    int32_t PhysicalOffsetX() const;
    int32_t PhysicalOffsetY() const;
    // The printable width in pixels.
    int32_t HorizontalResolution() const;

    // False when the font cannot be made.
    bool SelectFont(const LogicalFont& font);
    TextExtent MeasureText(std::string_view text) const;
    // Text from then on stands on this colour (0x00BBGGRR); nothing: transparent.
    void SetTextBackground(std::optional<uint32_t> colour);
    void TextOut(int32_t x, int32_t y, std::string_view text);
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

private:
    struct State;
    explicit PrintDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace platform::print
