// libFuzzer entry: any bytes read as the registry file or as a shared-MIME globs file are read,
// with what is not understood skipped; nothing else may happen. The first byte chooses which.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/registry/MimeGlobs.h"
#include "platform/registry/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        const auto store = platform::registry::RegistryStore::Parse(text);
        for (const std::string& key : store.SubKeyNames("HKEY_CLASSES_ROOT"))
            (void)store.GetValue("HKEY_CLASSES_ROOT\\" + key);
        (void)platform::registry::RegistryStore::Parse(store.Serialize());
        return 0;
    }
    static const std::string path = "/tmp/qdx-globs-fuzz-" + std::to_string(::getpid());
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    (void)platform::registry::ExtensionKeys({path});
    return 0;
}
