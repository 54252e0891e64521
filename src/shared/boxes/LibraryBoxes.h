// The boxes of the export library (platform/box) shown through the program's box interface, so
// they look like the program's own and the tests' scripted interface answers them.
#pragma once

// Installs the forwarding handler; done by SetUserInterface, harmless to repeat.
void RouteLibraryBoxesToUserInterface();
