// libFuzzer entry: any bytes opened as a personal-folders file give a store whose every folder and
// message can be walked and loaded, or MailError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/PstStore.h"

namespace {

void LoadAll(const platform::mail::MailFolder& folder, int depth)
{
    if (depth > 64)
        return;
    for (const auto& message : folder.messages) {
        try {
            (void)message->Load();
        } catch (const platform::mail::MailError&) {
        }
    }
    for (const auto& child : folder.children)
        LoadAll(*child, depth + 1);
}

} // namespace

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
            LoadAll(store->Root(), 0);
    } catch (const platform::mail::MailError&) {
    }
    return 0;
}
