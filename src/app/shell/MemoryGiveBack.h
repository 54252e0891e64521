// What a closed window or a finished export freed goes back to the system: the value pool's
// wholly free blocks and the heap's free pages.
#pragma once

void GiveBackFreedProgramMemory() noexcept;
