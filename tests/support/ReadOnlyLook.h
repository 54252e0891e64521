// Whether a line edit looks as a read-only field does: not editable, drawn in the window's colour
// and never focused, so it shows no focus frame.
#pragma once

#include <QLineEdit>
#include <QPalette>

inline bool LooksReadOnly(const QLineEdit* edit)
{
    return edit != nullptr && edit->isReadOnly() && edit->focusPolicy() == Qt::NoFocus
        && edit->palette().color(QPalette::Base) == edit->palette().color(QPalette::Window);
}
