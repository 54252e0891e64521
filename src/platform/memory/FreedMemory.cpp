#include "platform/memory/FreedMemory.h"

#include <malloc.h>

namespace platform::memory {

void GiveBackFreedMemory() noexcept
{
    ::malloc_trim(0);
}

} // namespace platform::memory
