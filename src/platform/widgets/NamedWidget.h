// Every control of the program's dialogs is named by its control id, so that tests and the
// dialogs' own look-ups find it by that number.
#pragma once

#include <QString>

template <class T>
T* Named(T* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}
