/*
 * Releases one reference and deletes the object once none is left.
 */
#include "shared/base/RefCounted.h"

std::uint32_t RefCounted::DropReference(RefCounted* object) noexcept
{
    if (object == nullptr)
        return 0;
    const std::uint32_t held = object->count.load(std::memory_order_relaxed);
    // A count already at 0 is not decremented, as it would wrap; that object is deleted too.
    const std::uint32_t left = held == 0 ? 0 : object->count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete object;
    return left;
}
