/*
 * Checks that page layouts in inches or millimetres become thousandths of an inch, and that a
 * device mode gives back the orientation written to it.
 */
#include "platform/print/PageSetupConversion.h"

#include <QPageLayout>
#include <QPageSize>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::print;

TEST(PageSetupConversion, LayoutsBecomeThousandthsOfAnInchWithTheDeviceOrientation)
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1),
                             QPageLayout::Inch);
    EXPECT_EQ(PageSetupFromLayout(letter), (PageSetupValues{1, 8500, 11000, {1000, 1000, 1000, 1000}}));

    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
                         QPageLayout::Millimeter);
    // The width is the long side of the turned sheet: 297 / 25.4 is 11.693 inches. Margins round
    // to nearest, so 10 mm gives 394.
    EXPECT_EQ(PageSetupFromLayout(a4), (PageSetupValues{2, 11693, 8268, {394, 787, 1181, 1575}}));
}

TEST(PageSetupConversion, TheOrientationFieldOfADeviceMode)
{
    std::vector<uint8_t> deviceMode(148, 0);
    EXPECT_EQ(ReadDeviceModeOrientation(deviceMode), 0);
    WriteDeviceModeOrientation(deviceMode, DMORIENT_LANDSCAPE);
    EXPECT_EQ(deviceMode[44], 2);
    EXPECT_EQ(ReadDeviceModeOrientation(deviceMode), 2);
    // The field takes two bytes from offset 44, so 45 bytes are one short.
    std::vector<uint8_t> tooShort(45, 0);
    WriteDeviceModeOrientation(tooShort, 2);
    EXPECT_EQ(ReadDeviceModeOrientation(tooShort), 0);
}
