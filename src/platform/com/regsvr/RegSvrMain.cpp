// qdx-regsvr [-u] [--registry FILE] LIBRARY
// Registers (or with -u unregisters) the classes of a server library in the registry file, by
// default the one of the application folder this tool lives in.
#include "platform/com/ServerRegistration.h"
#include "platform/registry/RegistryFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool unregister = false;
    std::string registryFile;
    std::string library;
};

// Fails on an unknown option, a second library or no library at all. A final --registry without
// its value fails too, as it falls through to the last branch.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // "/u" has to be tested before the library branch, where only a leading '-' marks an
        // option and it would pass as a path.
        if (arg == "-u" || arg == "/u")
            options.unregister = true;
        else if (arg == "--registry" && i + 1 < argc)
            options.registryFile = argv[++i];
        else if (!arg.empty() && arg.front() != '-' && options.library.empty())
            options.library = arg;
        else
            return false;
    }
    return !options.library.empty();
}

} // namespace

// Exits with 2 for wrong usage, 1 when the library or the registry file cannot be handled, and 0
// when the change is saved.
int main(int argc, char** argv)
{
    using namespace platform;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: qdx-regsvr [-u] [--registry FILE] LIBRARY\n");
        return 2;
    }
    if (options.registryFile.empty())
        options.registryFile = registry::RegistryFilePath();
    com::ServerLibrary library;
    std::string error;
    // The library is read first, so one that cannot be read ends the run before the registry file
    // is loaded.
    if (!com::ReadServerLibrary(options.library, library, error)) {
        std::fprintf(stderr, "qdx-regsvr: %s\n", error.c_str());
        return 1;
    }
    // The change is made in the loaded store and written by Save, so an exception before that
    // skips the writing. The folder passed on is absolute: "reg/app.dat" given in /opt/qdx yields
    // /opt/qdx/reg.
    try {
        registry::RegistryStore store = registry::RegistryStore::Load(options.registryFile);
        if (options.unregister)
            com::RemoveRegistration(store, library);
        else
            com::AddRegistration(store, library,
                                 std::filesystem::absolute(options.registryFile).parent_path().string());
        store.Save(options.registryFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qdx-regsvr: %s\n", e.what());
        return 1;
    }
    for (const com::RegisteredClass& c : library.classes)
        std::printf("%s %s %s\n", options.unregister ? "Unregistered" : "Registered", c.progId.c_str(),
                    com::FormatGuid(c.clsid).c_str());
    return 0;
}
