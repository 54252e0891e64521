// The command File > Inspect > Outlook...: 0 when a new result is pending for a new document.
#pragma once

int InspectOutlookCommand();
