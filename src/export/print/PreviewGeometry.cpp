/*
 * Turns the paper, margins and scroll offsets into pixel positions for the preview, and a scroll
 * action into a bar position. The page is placed unscrolled first, then shifted by the offsets,
 * and the table's origin is taken from the shifted page so that text and paper move together.
 * Nothing is kept between calls.
 */
#include "export/print/PreviewGeometry.h"

#include "export/print/PrintLayoutFormulas.h"

#include <algorithm>

namespace preview {

using printlayout::Divide;
using printlayout::Multiply;

Layout ComputeLayout(const Inputs& in)
{
    Layout out;
    const int32_t w = in.Client.Right - in.Client.Left;
    const int32_t pw = printlayout::ToPixels(in.PaperWidth, in.DpiX);
    const int32_t ph = Divide(Multiply(in.PaperHeight, in.DpiY), 1000);
    if (pw > w - 10) {
        out.Page.Left = in.Client.Left + 10;
    } else {
        out.HorizontalScrolling = false;
        // For a client 1000 wide starting at 0 and a page of 850, this gives (1000 - 850 - 10) / 2
        // + 10 = 80.
        out.Page.Left = (w - pw - 10) / 2 + in.Client.Left + 10;
    }
    out.Page.Right = out.Page.Left + pw;
    const int32_t h = in.Client.Bottom - in.ToolbarBottom;
    if (ph > h - 10) {
        out.Page.Top = in.ToolbarBottom + 10;
    } else {
        out.VerticalScrolling = false;
        out.Page.Top = (h - ph - 10) / 2 + in.ToolbarBottom + 10;
    }
    out.Page.Bottom = out.Page.Top + ph;
    out.DrawnPage = {out.Page.Left - in.HorizontalOffset, out.Page.Top - in.VerticalOffset,
                     out.Page.Right - in.HorizontalOffset, out.Page.Bottom - in.VerticalOffset};
    out.BitmapWidth = std::max(w, pw);
    out.BitmapHeight = std::max(in.Client.Bottom - in.Client.Top, ph);
    const int32_t leftMargin = printlayout::ToPixels(in.LeftMargin, in.DpiX);
    // Ranges count character cells, not pixels: a page 1100 high with Cy 20 gives a maximum of 55.
    out.Vertical = {Divide(ph, in.Cy), Divide(in.Client.Bottom - in.ToolbarBottom - 10, in.Cy)};
    out.Horizontal = {Divide(pw, in.Cx), Divide(in.Client.Right - leftMargin - in.Client.Left - 10, in.Cx)};
    out.XLeft = leftMargin + out.DrawnPage.Left;
    out.YTop = printlayout::ToPixels(in.TopMargin, in.DpiY) + out.DrawnPage.Top;
    out.XRight = out.XLeft + Multiply(in.LineLength, in.Cx);
    return out;
}

std::optional<int32_t> ScrollPosition(ScrollCode code, const ScrollBarState& bar)
{
    int32_t position = 0;
    switch (code) {
    case ScrollCode::LineUp: position = bar.Position - 1; break;
    case ScrollCode::LineDown: position = bar.Position + 1; break;
    case ScrollCode::PageUp: position = bar.Minimum; break;
    // The last full page: maximum 55 and page 28 give 28.
    case ScrollCode::PageDown: position = bar.Maximum - bar.Page + 1; break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack: position = bar.TrackPosition; break;
    case ScrollCode::Other: return std::nullopt;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    return std::clamp(position, bar.Minimum, std::max(bar.Minimum, bar.Maximum));
}

} // namespace preview
