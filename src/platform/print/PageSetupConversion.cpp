/*
 * Turns a Qt page layout into whole thousandths of an inch, and reads or patches the orientation
 * word inside a raw device-mode block. The two halves share the orientation numbers but no state.
 * A block is changed in place and keeps its length.
 */
#include "platform/print/PageSetupConversion.h"

#include <QPageLayout>
#include <QRectF>

#include <cmath>

namespace platform::print {

namespace {

// Qt keeps millimetres to more places than inches.
int32_t Thousandths(qreal millimetres)
{
    // Rounds to the nearest unit instead of truncating, so 215.9 mm gives 8500 even if the
    // division lands just below it.
    return static_cast<int32_t>(std::lround(millimetres * 1000 / 25.4));
}

} // namespace

PageSetupValues PageSetupFromLayout(const QPageLayout& layout)
{
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    PageSetupValues values;
    values.orientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    values.paperWidth = Thousandths(paper.width());
    values.paperHeight = Thousandths(paper.height());
    values.margins = {Thousandths(margins.left()), Thousandths(margins.top()), Thousandths(margins.right()),
                      Thousandths(margins.bottom())};
    return values;
}

int16_t ReadDeviceModeOrientation(std::span<const uint8_t> deviceMode)
{
    // Both bytes of the field must be there, so the shortest usable block has 46 bytes.
    if (deviceMode.size() < DeviceModeOrientationOffset + 2)
        return 0;
    // The low byte comes first: bytes 02 00 read as 2, landscape.
    return static_cast<int16_t>(deviceMode[DeviceModeOrientationOffset]
                                | (deviceMode[DeviceModeOrientationOffset + 1] << 8));
}

void WriteDeviceModeOrientation(std::span<uint8_t> deviceMode, int16_t orientation)
{
    if (deviceMode.size() < DeviceModeOrientationOffset + 2)
        return;
    // Going through the unsigned type keeps the shift below free of sign bits.
    const auto value = static_cast<uint16_t>(orientation);
    deviceMode[DeviceModeOrientationOffset] = static_cast<uint8_t>(value & 0xFF);
    deviceMode[DeviceModeOrientationOffset + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace platform::print
