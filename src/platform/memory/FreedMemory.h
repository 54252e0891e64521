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
// From the first call on, every heap arena gives the free memory at its top back as it frees it,
// beyond 128 KiB: glibc otherwise raises that threshold with each large block it frees, up to
// 64 MiB, and its periodic give-back leaves the top of a thread's arena alone.
void KeepFreedHeapTopsShort() noexcept;

} // namespace platform::memory
