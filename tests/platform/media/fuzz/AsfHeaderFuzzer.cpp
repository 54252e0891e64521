// libFuzzer entry: any bytes given to the ASF header reader are either read or refused with
// MediaError; nothing else may happen.
#include <cstddef>
#include <cstdint>

#include "platform/media/AsfHeader.h"
#include "platform/media/MediaError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const platform::media::AsfHeader header = platform::media::ParseAsfHeader({data, size});
        (void)header.Duration();
    } catch (const platform::media::MediaError&) {
    }
    return 0;
}
