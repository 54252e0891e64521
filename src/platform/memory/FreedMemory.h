// Freed heap memory handed back to the system. The allocator keeps what a large result or an
// export freed for reuse; once the window or the export is gone that peak would stay resident.
#pragma once

namespace platform::memory {

// Returns the free pages of every heap arena to the system (a no-op where the allocator has none).
void GiveBackFreedMemory() noexcept;

} // namespace platform::memory
