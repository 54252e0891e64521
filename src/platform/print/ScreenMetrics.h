// What the print code measures on the screen: pixels per inch and the character cell of a font.
// The program measures the real screen; tests install fixed metrics so the formulas need neither
// a display nor fonts.
#pragma once

#include "platform/print/LogicalFont.h"
#include "platform/print/PrintDevice.h"

#include <optional>
#include <string_view>

namespace platform::print {

class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    virtual int32_t PixelsPerInchX() const = 0;
    virtual int32_t PixelsPerInchY() const = 0;
    // The extent of the text in the font; nothing when the font cannot be made.
    virtual std::optional<TextExtent> MeasureText(const LogicalFont& font, std::string_view text) const = 0;
};

// The primary screen through Qt (nothing to measure without a running GUI application).
class QtScreenMetrics : public ScreenMetrics {
public:
    int32_t PixelsPerInchX() const override;
    int32_t PixelsPerInchY() const override;
    std::optional<TextExtent> MeasureText(const LogicalFont& font, std::string_view text) const override;
};

// Fixed values: every character is one cell.
class FixedScreenMetrics : public ScreenMetrics {
public:
    FixedScreenMetrics(int32_t dpiX, int32_t dpiY, TextExtent cell) : dpiX_(dpiX), dpiY_(dpiY), cell_(cell) {}
    int32_t PixelsPerInchX() const override { return dpiX_; }
    int32_t PixelsPerInchY() const override { return dpiY_; }
    std::optional<TextExtent> MeasureText(const LogicalFont&, std::string_view text) const override
    {
        return TextExtent{cell_.Width * static_cast<int32_t>(text.size()), cell_.Height};
    }

private:
    int32_t dpiX_;
    int32_t dpiY_;
    TextExtent cell_;
};

ScreenMetrics& TheScreenMetrics();
// Installs the metrics (not owned; null restores the screen's) and returns the ones before.
ScreenMetrics* SetScreenMetrics(ScreenMetrics* metrics);

} // namespace platform::print
