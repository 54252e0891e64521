#include "app/frontend/TaskMutexProbe.h"

#include "platform/sync/NamedMutex.h"
#include "settings/Anchor.h"
#include "shared/log/Exception.h"

bool ProbeTaskMutex()
{
    platform::sync::NamedMutex* mutex = TheAnchor->TaskMutex.get();
    if (mutex == nullptr || !mutex->IsValid())
        throw Exception("Wait failed", ExceptionSeverity::Fatal, "Anchor", __LINE__);
    // Only what this probe took is released: another holder keeps its mutex.
    if (mutex->IsOwned() || !mutex->TryLock())
        return false;
    if (!mutex->Unlock())
        throw Exception("Release failed", ExceptionSeverity::Fatal, "Anchor", __LINE__);
    return true;
}
