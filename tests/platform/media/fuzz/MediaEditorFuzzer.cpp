// libFuzzer entry: any bytes opened by the media metadata editor (ID3 tags of MP3 files, ASF
// headers) are read or refused with MediaError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/media/MediaError.h"
#include "platform/media/MetadataEditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/qdx-media-fuzz-" + std::to_string(::getpid()) + ".mp3";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    platform::media::MetadataEditor editor;
    try {
        editor.Open(path);
        for (uint16_t at = 0; at < editor.GetAttributeCount(); ++at)
            (void)editor.GetAttributeByIndex(at);
    } catch (const platform::media::MediaError&) {
    }
    return 0;
}
