#include "QtInspectionPrompts.h"

#include "ApplyFilterDlgProc.h"
#include "ComputeDigestDialog.h"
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
