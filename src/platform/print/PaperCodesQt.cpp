/*
 * Translates between the numeric paper codes of a device record and Qt's page sizes, and does the
 * same for orientations. One constant table serves both directions: lookups by code go through
 * FindCode, and the lookup by Qt size scans the same rows. Each function has its own answer for a
 * value outside the table.
 */
#include "platform/print/PaperCodesQt.h"

#include <QSizeF>

#include <array>
#include <cmath>

namespace platform::print {
namespace {

// One row pairs a code with a Qt size. Both columns must stay free of duplicates, since each
// search stops at its first match and a code could otherwise come back changed.
struct KnownPaper {
    int32_t Code;
    QPageSize::PageSizeId Id;
};

// The paper codes of the device record that have a Qt page size.
constexpr std::array KnownPapers{
    KnownPaper{1, QPageSize::Letter},
    KnownPaper{3, QPageSize::Tabloid},
    KnownPaper{4, QPageSize::Ledger},
    KnownPaper{5, QPageSize::Legal},
    KnownPaper{7, QPageSize::Executive},
    KnownPaper{8, QPageSize::A3},
    KnownPaper{9, QPageSize::A4},
    KnownPaper{11, QPageSize::A5},
    KnownPaper{12, QPageSize::B4},
    KnownPaper{13, QPageSize::B5},
    KnownPaper{14, QPageSize::Folio},
    KnownPaper{19, QPageSize::Envelope9},
    KnownPaper{20, QPageSize::Envelope10},
    KnownPaper{27, QPageSize::EnvelopeDL},
    KnownPaper{28, QPageSize::EnvelopeC5},
    KnownPaper{34, QPageSize::EnvelopeB5},
    KnownPaper{37, QPageSize::EnvelopeMonarch},
};

// The pointer leads into the static table, so it stays valid; null means the code has no row.
const KnownPaper* FindCode(int32_t code)
{
    for (const KnownPaper& paper : KnownPapers)
        if (paper.Code == code)
            return &paper;
    return nullptr;
}

} // namespace

QPageSize PageSizeOfCode(int32_t code)
{
    const KnownPaper* paper = FindCode(code);
    return QPageSize(paper ? paper->Id : QPageSize::Letter);
}

int32_t CodeOfPageSize(const QPageSize& size)
{
    // A custom size has an id that no row carries, so it falls through to 0.
    for (const KnownPaper& paper : KnownPapers)
        if (paper.Id == size.id())
            return paper.Code;
    return 0;
}

bool PaperSizeOfCode(int32_t code, PaperSize& size)
{
    const KnownPaper* paper = FindCode(code);
    // On an unknown code the caller's size is left untouched.
    if (!paper)
        return false;
    const QSizeF inches = QPageSize(paper->Id).size(QPageSize::Inch);
    // The result is in thousandths of an inch, upright: code 1, Letter, gives 8500 by 11000.
    size.Width = static_cast<int32_t>(std::lround(inches.width() * 1000));
    size.Height = static_cast<int32_t>(std::lround(inches.height() * 1000));
    return true;
}

QPageLayout::Orientation OrientationOfCode(int32_t orientation)
{
    // Anything other than the landscape value counts as portrait, including 0.
    return orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int32_t CodeOfOrientation(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? Landscape : Portrait;
}

} // namespace platform::print
