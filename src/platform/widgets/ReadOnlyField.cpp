/*
 * Makes a line edit read-only and paints its base in the window colour; a click still focuses it,
 * Tab does not.
 */
#include "platform/widgets/ReadOnlyField.h"

#include <QLineEdit>
#include <QPalette>

void MakeReadOnlyField(QLineEdit* field)
{
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}
