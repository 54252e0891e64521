// The COM layer's initialisation of the calling thread, in the form the Anchor's COM
// initialisation calls (Anchor::InitializeCom shows the notices and throws the failures).
#pragma once

#include <cstdint>

// The single-threaded apartment: 0 (S_OK) when the thread was initialised now, 1 (S_FALSE) when
// it was already, else the failure code (E_INVALIDARG, RPC_E_CHANGED_MODE, ...).
int32_t InitializeComForThread();
// Pairs one successful InitializeComForThread.
void UninitializeComForThread();
