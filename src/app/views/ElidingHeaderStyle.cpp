/*
 * Shortens a header label's text to the room inside its column before the base style draws it;
 * other elements pass through unchanged.
 */
#include "app/views/ElidingHeaderStyle.h"

#include <QFontMetrics>
#include <QStyleOptionHeader>

#include <algorithm>

void ElidingHeaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* header = element == CE_HeaderLabel ? qstyleoption_cast<const QStyleOptionHeader*>(option) : nullptr;
    if (header == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionHeader label(*header);
    // With a header margin of 4, a label 100 pixels wide leaves 92 for the text; an icon of 16
    // takes 16 + 8 more, leaving 68.
    const int margin = 2 * pixelMetric(PM_HeaderMargin, header, widget);
    int width = label.rect.width() - margin;
    if (!label.icon.isNull())
        width -= pixelMetric(PM_SmallIconSize, header, widget) + margin;
    label.text = ElidedLabel(label.text, label.fontMetrics, width);
    QProxyStyle::drawControl(element, &label, painter, widget);
}

QString ElidingHeaderStyle::ElidedLabel(const QString& text, const QFontMetrics& metrics, int width)
{
    // A column narrower than its margins gives a negative width, which counts as 0.
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}
