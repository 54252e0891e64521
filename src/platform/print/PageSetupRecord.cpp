/*
 * Fills a page-setup record from a Qt page layout, overwriting each default the record starts
 * with.
 */
#include "platform/print/PageSetupRecord.h"

#include <QPageLayout>
#include <QRectF>

#include <cmath>

namespace platform::print {

namespace {

// Qt keeps millimetres to more places than inches.
int32_t Thousandths(qreal millimetres)
{
    // Scales before dividing and then rounds, so a 25.4 mm margin gives exactly 1000.
    return static_cast<int32_t>(std::lround(millimetres * 1000 / 25.4));
}

} // namespace

PageSetupRecord PageSetupFromLayout(const QPageLayout& layout)
{
    // The full rectangle already follows the orientation, so landscape Letter gives 11000 by 8500
    // with no swap here.
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    PageSetupRecord record;
    // Yields 1 or 2, so a record made here can be told from one still at 0.
    record.orientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    record.paperWidth = Thousandths(paper.width());
    record.paperHeight = Thousandths(paper.height());
    record.marginLeft = Thousandths(margins.left());
    record.marginTop = Thousandths(margins.top());
    record.marginRight = Thousandths(margins.right());
    record.marginBottom = Thousandths(margins.bottom());
    return record;
}

} // namespace platform::print
