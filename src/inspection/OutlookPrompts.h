// The dialogs of the Outlook inspection as the core knows them: the start-up information, the
// browse dialog that attaches a personal-folders file and chooses the folder, and the security
// information. The program installs its dialogs, tests a script; without any, nothing is asked
// and the default folder is inspected.
#pragma once

#include "shared/boxes/UserInterface.h"

class OutlookInspection;

class OutlookPrompts {
public:
    virtual ~OutlookPrompts() = default;
    // Each answers false for Cancel, which ends the command.
    virtual bool ShowStartupInformation(WindowHandle owner) = 0;
    virtual bool Browse(OutlookInspection& inspection, WindowHandle owner) = 0;
    virtual bool ShowSecurityInformation(WindowHandle owner) = 0;
};

// The installed prompts, or null.
OutlookPrompts* TheOutlookPrompts();
// Installs `prompts` (not owned; null: none) and returns the ones installed before.
OutlookPrompts* SetOutlookPrompts(OutlookPrompts* prompts);
