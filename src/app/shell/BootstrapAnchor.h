// The program's one Anchor: its creation at start-up, its end at exit, and the terminate handler
// that writes the setup file before an uncaught exception ends the program.
#pragma once

#include "settings/Anchor.h"

#include <functional>
#include <memory>
#include <string>

// Makes the Anchor over the setup file; the program's own lays it out in the application folder.
using AnchorMaker = std::function<std::unique_ptr<Anchor>(const std::string& setupFile)>;
std::unique_ptr<Anchor> MakeProgramAnchor(const std::string& setupFile);

// 0 when the Anchor exists, 1 when it could not be created.
int BootstrapAnchor(char** argv, int argc, const AnchorMaker& make = MakeProgramAnchor);
// Tells the user, in one box owned by `owner`, what the start could not take of the setup file;
// nothing when it was read whole or did not exist.
void ShowSetupFileReport(WindowHandle owner);
// Deletes the Anchor (which writes the setup file) when there is one.
void DestroyAnchor();
[[noreturn]] void TerminateHandler();
