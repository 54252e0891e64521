// A line edit that shows a value the user does not type in: drawn as read-only fields are and
// passed over by Tab, so it never looks as if typing would count. A click still selects its
// text for copying.
#pragma once

#include <QLineEdit>
#include <QPalette>

inline QLineEdit* ReadOnlyField(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
    return edit;
}
