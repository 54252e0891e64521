#include "app/shell/MemoryGiveBack.h"

#include "model/values/ValuePool.h"
#include "platform/memory/FreedMemory.h"

void GiveBackFreedProgramMemory() noexcept
{
    try {
        GiveBackFreeValueBlocks();
    } catch (...) {
        // Only the pool's first use on this thread allocates; memory kept is no failure.
    }
    platform::memory::GiveBackFreedMemory();
}
