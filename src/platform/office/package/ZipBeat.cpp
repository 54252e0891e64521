/*
 * Registers a stateless libzip progress callback that beats as the archive's writing advances, in
 * steps of about a thousandth.
 */
#include "platform/office/package/ZipBeat.h"

#include "platform/box/Heartbeat.h"

namespace platform::office::package {

void BeatWhileWriting(zip_t* archive)
{
    zip_register_progress_callback_with_state(
        archive, 0.001, [](zip_t*, double, void*) { platform::box::Beat(); }, nullptr, nullptr);
}

} // namespace platform::office::package
