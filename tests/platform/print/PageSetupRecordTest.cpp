/*
 * Checks the record made from a page layout, in thousandths of an inch, and the values a new
 * record starts with.
 */
#include "platform/print/PageSetupRecord.h"

#include <QPageLayout>
#include <QPageSize>

#include <gtest/gtest.h>

using platform::print::PageSetupFromLayout;
using platform::print::PageSetupRecord;

TEST(PageSetupRecord, LayoutsBecomeThousandthsOfAnInchWithTheDeviceOrientation)
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    EXPECT_EQ(PageSetupFromLayout(letter), (PageSetupRecord{1, 8500, 11000, 1000, 1000, 1000, 1000}));

    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
        QPageLayout::Millimeter);
    // Lengths round to the nearest unit: 20 mm is 787.4 and becomes 787.
    EXPECT_EQ(PageSetupFromLayout(a4), (PageSetupRecord{2, 11693, 8268, 394, 787, 1181, 1575}));
}

TEST(PageSetupRecord, TheDefaultRecordHasNoDeviceModeYet)
{
    // Zero differs from both 1, portrait, and 2, landscape.
    EXPECT_EQ(PageSetupRecord{}.orientation, 0);
    EXPECT_EQ(PageSetupRecord{}.paperWidth, 8500);
}
