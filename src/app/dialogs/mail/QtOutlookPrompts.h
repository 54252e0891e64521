// The Outlook inspection's questions as the program's dialogs.
#pragma once

#include "inspection/OutlookPrompts.h"

class QtOutlookPrompts : public OutlookPrompts {
public:
    bool ShowStartupInformation(WindowHandle owner) override;
    bool Browse(OutlookInspection& inspection, WindowHandle owner) override;
    bool ShowSecurityInformation(WindowHandle owner) override;
};
