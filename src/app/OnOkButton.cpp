/*
 * Closes the given dialog with the Accepted result of QDialog.
 */
#include "app/OnOkButton.h"

#include <QDialog>

void OnOkButton(QDialog& dialog)
{
    dialog.accept();
}
