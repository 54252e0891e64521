// Freed heap memory handed back to the system. The allocator keeps what a large result or an
// export freed for reuse; once the window or the export is gone that peak would stay resident.
#pragma once

#include <chrono>

namespace platform::memory {

// Returns the free pages of every heap arena to the system (a no-op where the allocator has none).
void GiveBackFreedMemory() noexcept;
// The same while memory is growing, at most once per `interval` across all threads: the arenas of
// threads that read documents keep what each read freed, resident, until it is given back.
void GiveBackFreedMemoryAtMostEvery(std::chrono::milliseconds interval) noexcept;

} // namespace platform::memory
