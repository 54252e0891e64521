/*
 * Recolours a label's text through a changed copy of its palette, keeping its other colours.
 */
#include "app/boxes/DarkRedText.h"

#include <QLabel>
#include <QPalette>

void MakeDarkRed(QLabel& label)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label.setPalette(palette);
    label.setAutoFillBackground(false);
}
