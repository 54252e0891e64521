// Whether a Stop the user clicked (platform::box::StopPending) ends a PDF read.
#pragma once

namespace platform::pdf {

enum class StopRule { Stoppable, Unstoppable };

} // namespace platform::pdf
