// A line edit that shows a value the user does not type in: drawn as read-only fields are, and
// never focused (no focus frame, passed over by Tab), so it never looks as if typing would count.
// Its text can still be selected with the mouse and copied from its menu.
#pragma once

#include <QLineEdit>
#include <QPalette>

inline QLineEdit* ReadOnlyField(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    return edit;
}
