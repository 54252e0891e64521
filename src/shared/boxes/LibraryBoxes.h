// The boxes of the export library (platform/box) shown through the program's box interface, so
// they look like the program's own and the tests' scripted interface answers them.
#pragma once

#include <string>

// Installs the forwarding handler; done by SetUserInterface, harmless to repeat.
void RouteLibraryBoxesToUserInterface();

// While one lives, the library's boxes are kept rather than shown: a command that ends with a box
// of its own puts their texts in it, and no box comes up over its progress window.
class HeldLibraryBoxes {
public:
    HeldLibraryBoxes();
    ~HeldLibraryBoxes();
    HeldLibraryBoxes(const HeldLibraryBoxes&) = delete;
    HeldLibraryBoxes& operator=(const HeldLibraryBoxes&) = delete;

    // The texts held so far, one a paragraph, forgotten once taken.
    std::string Take();
    // Shows the boxes held so far as the library would have shown them, and forgets them.
    void ShowHeld();
};
