// libFuzzer entry: any bytes opened as a personal-folders file give a store whose every folder and
// message can be walked and loaded, or MailError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "LoadEveryMessage.h"
#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/PstStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/qdx-pst-fuzz-" + std::to_string(::getpid()) + ".pst";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        if (!platform::mail::IsPstFile(path))
            return 0;
        const auto store = platform::mail::ReadPstFile(path);
        if (store)
            mail_fuzz::LoadEveryMessage(store->Root());
    } catch (const platform::mail::MailError&) {
    }
    return 0;
}
