/*
 * Asks the digest question modally over the given window; the dialog's code is dropped.
 */
#include "app/dialogs/QtInspectionPrompts.h"

#include "app/dialogs/ComputeDigestDialog.h"
#include "app/boxes/QtUserInterface.h"

void QtInspectionPrompts::AskComputeDigest(WindowHandle owner)
{
    ComputeDigestDialog dialog(ToWidget(owner));
    dialog.DoModal();
}
