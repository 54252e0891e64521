/*
 * Hands out copies of a fixed list of entries in batches, from a position that Reset rewinds.
 */
#include "platform/storage/properties/PropertyEnumerator.h"

namespace platform::storage {

StatusCode PropertyEnumerator::Next(std::span<STATPROPSTG> out, std::uint32_t& fetched)
{
    fetched = 0;
    while (fetched < out.size() && next_ < entries_.size()) {
        out[fetched++] = entries_[next_++];
    }
    // S_FALSE marks a batch cut short by the list's end.
    return fetched == out.size() ? S_OK : S_FALSE;
}

StatusCode PropertyEnumerator::Reset()
{
    next_ = 0;
    return S_OK;
}

} // namespace platform::storage
