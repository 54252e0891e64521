// How the Anchor initialises the object services of a thread: the COM layer's initialisation
// (InitializeComForThread) unless a test installs another; the result is a status code
// (0 done, 1 done already, else a failure).
#pragma once

#include "model/access/ComStart.h"

#include <cstdint>

using ComInitializer = int32_t (*)();

// Installs the initialisation and gives back the one it replaces; null restores the default.
ComInitializer SetComInitializer(ComInitializer initializer);
ComInitializer CurrentComInitializer();

// Initialises the object services of the calling thread by the installed initialisation; with
// `verbose` a box tells that they are ready. Throws Exception with the failure text.
void InitializeComOrThrow(bool verbose);
// That initialisation as the start the work hands to the model's automation objects.
ComStart ComStartOf(bool verbose);

// The failure text of a status code ("Undocumented error on Co-Initialization." for unknown ones).
const char* ComInitializationFailureText(int32_t status);
