// libFuzzer entry: any bytes indexed as an mbox file give spans inside the file whose messages
// can be read back, or MailError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/MboxIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/qdx-mbox-fuzz-" + std::to_string(::getpid());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        (void)platform::mail::LooksLikeMbox(path);
        for (const platform::mail::MboxSpan& span : platform::mail::IndexMbox(path)) {
            if (span.start > span.stop || span.stop > size)
                std::abort();
            (void)platform::mail::ReadMboxMessage(path, span);
        }
    } catch (const platform::mail::MailError&) {
    }
    return 0;
}
