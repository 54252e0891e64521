/*
 * Drops one reference and deletes the object once none is left.
 */
#include "shared/RefCounted.h"

std::uint32_t RefCounted::DropReference(RefCounted* object) noexcept
{
    if (object == nullptr)
        return 0;
    if (object->count > 0)
        --object->count;
    // Copied first, because the count goes with the object.
    const std::uint32_t left = object->count;
    if (left == 0)
        delete object;
    return left;
}
