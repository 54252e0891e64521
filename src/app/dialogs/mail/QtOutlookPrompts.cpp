/*
 * Forwards each question of the Outlook inspection to a modal dialog and turns the answer into a
 * bool. Only a dialog that ends with IDOK gives true.
 */
#include "app/dialogs/mail/QtOutlookPrompts.h"

#include "ResourceIds.h"
#include "app/boxes/QtUserInterface.h"
#include "app/dialogs/mail/OutlookDialogs.h"

bool QtOutlookPrompts::ShowStartupInformation(WindowHandle owner)
{
    return COutlookStartupDialog(ToWidget(owner)).DoModal() == IDOK;
}

bool QtOutlookPrompts::Browse(OutlookInspection& inspection, WindowHandle owner)
{
    return COutlookBrowseDialog(ToWidget(owner), inspection).DoModal() == IDOK;
}

bool QtOutlookPrompts::ShowSecurityInformation(WindowHandle owner)
{
    return COutlookSecurityDialog(ToWidget(owner)).DoModal() == IDOK;
}
