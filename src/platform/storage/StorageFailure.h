// The internal way a parser or writer gives up: thrown deep inside, turned into the status code
// at the boundary of every public call, so no malformed file ends the program.
#pragma once

#include <new>

#include "platform/storage/StorageStatus.h"

namespace platform::storage {

struct StorageFailure {
    StatusCode code;
};

[[noreturn]] inline void Fail(StatusCode code)
{
    throw StorageFailure{code};
}

// The status of a thrown failure, also for allocation failures on absurd sizes.
template <typename Body>
StatusCode Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const StorageFailure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    } catch (...) {
        return STG_E_UNKNOWN;
    }
}

} // namespace platform::storage
