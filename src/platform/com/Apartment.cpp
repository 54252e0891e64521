/*
 * Counts the initialisations of each thread in a thread_local record, so no lock is needed. The
 * model of the first call binds the thread until the count is back at zero.
 */
#include "platform/com/Apartment.h"

namespace platform::com {

namespace {

struct ThreadState {
    uint32_t initializations = 0;
    uint32_t model = 0;
};

thread_local ThreadState state;

} // namespace

HRESULT CoInitializeEx(void* reserved, uint32_t model)
{
    if (reserved || (model != COINIT_MULTITHREADED && model != COINIT_APARTMENTTHREADED))
        return E_INVALIDARG;
    // This return comes before the count changes, so a refused call leaves nothing to undo.
    if (state.initializations > 0 && state.model != model)
        return RPC_E_CHANGED_MODE;
    state.model = model;
    return state.initializations++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(void* reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    if (state.initializations > 0)
        --state.initializations;
}

HRESULT OleInitialize(void* reserved)
{
    return CoInitialize(reserved);
}

void OleUninitialize()
{
    CoUninitialize();
}

bool IsComInitialized()
{
    return state.initializations > 0;
}

} // namespace platform::com
