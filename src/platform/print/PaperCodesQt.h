// Paper codes and orientations to Qt page sizes and layouts, and back.
#pragma once

#include "platform/print/DeviceMode.h"

#include <QPageLayout>
#include <QPageSize>

namespace platform::print {

// The Qt page size of a paper code; Letter for a code of no known paper.
QPageSize PageSizeOfCode(int32_t code);
// The paper code of a Qt page size; 0 for a size without a code (a custom one).
int32_t CodeOfPageSize(const QPageSize& size);
QPageLayout::Orientation OrientationOfCode(int32_t orientation);
int32_t CodeOfOrientation(QPageLayout::Orientation orientation);

} // namespace platform::print
