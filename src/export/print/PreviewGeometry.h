// Where the preview draws: the picture of the paper in the client area below the toolbar (centred
// when it fits, else pinned 10 pixels in and scrolled), the table's origin on it, the scroll bars'
// ranges, and one scroll action. 32-bit integers, divisions truncating.
#pragma once

#include <cstdint>
#include <optional>

namespace preview {

struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

struct Inputs {
    Rect Client;
    int32_t ToolbarBottom = 0;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    int32_t PaperWidth = 0; // thousandths of an inch
    int32_t PaperHeight = 0;
    int32_t LeftMargin = 0;
    int32_t TopMargin = 0;
    int32_t HorizontalOffset = 0;
    int32_t VerticalOffset = 0;
    int32_t Cx = 0;
    int32_t Cy = 0;
    int32_t LineLength = 0; // L
};

struct ScrollSetup {
    int32_t Maximum = 0;
    int32_t Page = 0;
};

struct Layout {
    Rect Page;      // unscrolled
    Rect DrawnPage; // scrolled
    bool HorizontalScrolling = true;
    bool VerticalScrolling = true;
    int32_t BitmapWidth = 0;
    int32_t BitmapHeight = 0;
    int32_t XLeft = 0;
    int32_t YTop = 0;
    int32_t XRight = 0;
    ScrollSetup Horizontal;
    ScrollSetup Vertical;
};

Layout ComputeLayout(const Inputs& in);

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Other };

struct ScrollBarState {
    int32_t Minimum = 0;
    int32_t Maximum = 0;
    int32_t Page = 0;
    int32_t Position = 0;
    int32_t TrackPosition = 0;
};

// The bar's new position; nothing for a code that does not move it.
std::optional<int32_t> ScrollPosition(ScrollCode code, const ScrollBarState& bar);

} // namespace preview
