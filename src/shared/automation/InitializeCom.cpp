/*
 * Passes COM start and end for the calling thread straight to the platform layer.
 */
#include "shared/automation/InitializeCom.h"

#include "platform/com/Apartment.h"

int32_t InitializeComForThread()
{
    return platform::com::CoInitialize(nullptr);
}

void UninitializeComForThread()
{
    platform::com::CoUninitialize();
}
