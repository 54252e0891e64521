// How the Anchor initialises the object services of a thread: the COM layer's initialisation
// (InitializeComForThread) unless a test installs another; the result is a status code
// (0 done, 1 done already, else a failure).
#pragma once

#include <cstdint>

using ComInitializer = int32_t (*)();

// Installs the initialisation and gives back the one it replaces; null restores the default.
ComInitializer SetComInitializer(ComInitializer initializer);
ComInitializer CurrentComInitializer();

// Initialises the object services for the calling thread through the installed initialisation;
// with `verbose` a box says it was done. A failure throws Exception with its text. The Anchor's
// InitializeCom is this with its VerboseCom flag.
void InitializeComWithNotices(bool verbose);

// The failure text of a status code ("Undocumented error on Co-Initialization." for unknown ones).
const char* ComInitializationFailureText(int32_t status);
