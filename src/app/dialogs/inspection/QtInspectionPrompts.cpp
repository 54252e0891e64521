/*
 * Runs the dialogs behind the inspection's questions modally on the owner's widget; AskApplyFilter
 * turns its dialog's result into a yes only for the value 1.
 */
#include "app/dialogs/inspection/QtInspectionPrompts.h"

#include "app/dialogs/inspection/ApplyFilterDlgProc.h"
#include "app/dialogs/inspection/ComputeDigestDialog.h"
#include "app/boxes/QtUserInterface.h"

void QtInspectionPrompts::AskComputeDigest(WindowHandle owner)
{
    ComputeDigestDialog dialog(ToWidget(owner));
    dialog.DoModal();
}

bool QtInspectionPrompts::AskApplyFilter(WindowHandle owner)
{
    return ApplyFilterDlgProc(ToWidget(owner)) == 1;
}
