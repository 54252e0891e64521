/*
 * Takes Escape without acting on it and ignores close events; other keys keep QDialog's handling,
 * Enter included.
 */
#include "platform/widgets/ButtonOnlyDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

void ButtonOnlyDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ButtonOnlyDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
