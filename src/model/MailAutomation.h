// The program-wide automation wrapper of mail reading: it lives exactly as long as the Outlook
// inspection that created it, and every mail attribute object reads through it.
#pragma once

#include "shared/AutomationWrapper.h"

inline constexpr std::string_view OutlookAutomationTitle = "Outlook Automation Exception";

void CreateMailAutomation();
void DeleteMailAutomation();
// Null while no Outlook inspection exists.
AutomationWrapper* GetMailAutomation();
