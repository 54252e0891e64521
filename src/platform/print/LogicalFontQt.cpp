/*
 * Converts between logical fonts and Qt fonts field by field, with no shared state. The trip is
 * lossy: weights collapse to normal or bold, and width, escapement, orientation and character set
 * are not carried over.
 */
#include "platform/print/LogicalFontQt.h"

#include <cstdlib>

namespace platform::print {

QFont ToQFont(const LogicalFont& font)
{
    QFont qfont(QString::fromUtf8(font.FaceName.data(), static_cast<qsizetype>(font.FaceName.size())));
    const int height = std::abs(font.Height);
    // Qt takes only a positive pixel size, so the sign is dropped: -16 and 16 both give 16, and 0
    // gives 13.
    qfont.setPixelSize(height > 0 ? height : 13);
    qfont.setWeight(font.Weight >= BoldWeight ? QFont::Bold : QFont::Normal);
    qfont.setItalic(font.Italic != 0);
    qfont.setUnderline(font.Underline != 0);
    qfont.setStrikeOut(font.StrikeOut != 0);
    if ((font.PitchAndFamily & 0x03) == FixedPitch) {
        qfont.setStyleHint(QFont::TypeWriter);
        qfont.setFixedPitch(true);
    }
    return qfont;
}

LogicalFont FromQFont(const QFont& font, int32_t pixelHeight)
{
    LogicalFont logical;
    // A size of 16 pixels is kept as -16, the mark of a character height.
    logical.Height = -pixelHeight;
    logical.Weight = font.weight() >= QFont::Bold ? BoldWeight : NormalWeight;
    logical.Italic = font.italic() ? 1 : 0;
    logical.Underline = font.underline() ? 1 : 0;
    logical.StrikeOut = font.strikeOut() ? 1 : 0;
    logical.OutPrecision = 3;
    logical.ClipPrecision = 2;
    logical.Quality = 1;
    logical.PitchAndFamily = font.fixedPitch() ? FixedPitch : VariablePitch;
    logical.FaceName = font.family().toUtf8().toStdString().substr(0, LogicalFont::MaxFaceLength);
    return logical;
}

} // namespace platform::print
