// The header style of the result lists: a label wider than its column ends in "..." at the right.
// Qt's headers clip a label that does not fit on both sides by its alignment, so a right-aligned
// number column showed "er of Pages" with no sign that the start was cut.
#pragma once

#include <QProxyStyle>

class QFontMetrics;

class ElidingHeaderStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // The label as it fits `width` pixels: whole, or cut at the right with "...".
    static QString ElidedLabel(const QString& text, const QFontMetrics& metrics, int width);
};
