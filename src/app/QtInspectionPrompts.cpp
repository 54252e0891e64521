/*
 * Shows the digest dialog modally over the window behind the owner handle.
 */
#include "app/QtInspectionPrompts.h"

#include "app/ComputeDigestDialog.h"
#include "app/QtUserInterface.h"

void QtInspectionPrompts::AskComputeDigest(WindowHandle owner)
{
    ComputeDigestDialog dialog(ToWidget(owner));
    dialog.DoModal();
}
