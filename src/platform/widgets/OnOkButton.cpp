/*
 * Ends the dialog through its virtual accept(), so a dialog's own override runs.
 */
#include "platform/widgets/OnOkButton.h"

#include <QDialog>

void OnOkButton(QDialog& dialog)
{
    dialog.accept();
}
