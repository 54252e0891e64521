/*
 * Reads the classes a server library describes and writes or removes their CLSID and ProgID keys
 * in the registry. ReadServerLibrary loads the library briefly and fills a ServerLibrary with its
 * resolved path and class list. AddRegistration and RemoveRegistration work from that record
 * alone, so the library need not be loaded then. Adding starts with a removal, which clears what
 * an earlier registration left under the same CLSIDs.
 */
#include "platform/com/ServerRegistration.h"

#include "platform/com/ServerEntryPoints.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace platform::com {

namespace {

std::string ClsidKey(const CLSID& clsid)
{
    return "CLSID\\" + FormatGuid(clsid);
}

// Copies each record into owned strings, since the library's texts are gone once the caller closes
// it. The first bad record ends the loop; classes read before it stay in the list, so the list
// counts only when the result is true.
bool ReadRecords(QdxGetServerClassesFunction getClasses, ServerLibrary& library, std::string& error)
{
    uint32_t count = 0;
    const QdxServerClassRecord* records = getClasses(&count);
    if (count == 0 || !records) {
        error = "the library serves no classes";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const QdxServerClassRecord& record = records[i];
        const auto clsid = record.clsid ? ParseGuid(record.clsid) : std::nullopt;
        if (!clsid || !record.progId || !IsValidProgId(record.progId)) {
            error = "class " + std::to_string(i + 1) + " has a malformed CLSID or ProgID";
            return false;
        }
        library.classes.push_back({*clsid, record.progId, record.name ? record.name : ""});
    }
    return true;
}

} // namespace

bool ReadServerLibrary(const std::string& path, ServerLibrary& library, std::string& error)
{
    std::error_code fsError;
    // canonical fails for a missing file, so that case is reported before loading. Its absolute
    // result also makes dlopen open exactly this file rather than search the library directories.
    const std::filesystem::path absolute = std::filesystem::canonical(path, fsError);
    if (fsError) {
        error = path + ": " + fsError.message();
        return false;
    }
    library = ServerLibrary{absolute.string(), {}};
    void* handle = ::dlopen(library.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* reason = ::dlerror();
        error = reason ? reason : "cannot load " + library.path;
        return false;
    }
    const auto getClasses = reinterpret_cast<QdxGetServerClassesFunction>(::dlsym(handle, QdxGetServerClassesName));
    const bool servesObjects = ::dlsym(handle, DllGetClassObjectName) != nullptr;
    // Both branches below go on to dlclose, so the handle is released whether or not the records
    // were good.
    bool ok = false;
    if (!getClasses || !servesObjects)
        error = library.path + " is no server library (entry points missing)";
    else
        ok = ReadRecords(getClasses, library, error);
    ::dlclose(handle);
    return ok;
}

namespace {

// The library's path as the registry file keeps it: from the registry file's folder down when the
// library lies there, so that the whole program folder can be copied or moved.
std::string StoredLibraryPath(const std::string& library, const std::string& registryFolder)
{
    std::error_code error;
    // The library path has its symbolic links resolved, so the folder must be resolved too, or the
    // purely textual comparison below would miss a match.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(registryFolder, error);
    if (error || folder.empty())
        return library;
    const std::filesystem::path relative = std::filesystem::path(library).lexically_relative(folder);
    // With the folder /opt/app, /opt/app/servers/a.so is stored as servers/a.so, while
    // /opt/lib/a.so gives ../lib/a.so and keeps its absolute path.
    if (relative.empty() || *relative.begin() == "..")
        return library;
    return relative.string();
}

} // namespace

void AddRegistration(registry::RegistryStore& store, const ServerLibrary& library, const std::string& registryFolder)
{
    // This must come before the writes: the old ProgID can only be found while the CLSID key still
    // names it.
    RemoveRegistration(store, library);
    const std::string stored = StoredLibraryPath(library.path, registryFolder);
    for (const RegisteredClass& c : library.classes) {
        const std::string key = ClsidKey(c.clsid);
        store.SetValue(key, "", c.name);
        store.SetValue(key + "\\InprocServer32", "", stored);
        store.SetValue(key + "\\InprocServer32", "ThreadingModel", "Apartment");
        store.SetValue(key + "\\ProgID", "", c.progId);
        store.SetValue(c.progId, "", c.name);
        store.SetValue(c.progId + "\\CLSID", "", FormatGuid(c.clsid));
    }
}

void RemoveRegistration(registry::RegistryStore& store, const ServerLibrary& library)
{
    for (const RegisteredClass& c : library.classes) {
        const std::string key = ClsidKey(c.clsid);
        // The ProgID registered before may differ from the library's current one.
        for (const std::string& progId : {store.GetValue(key + "\\ProgID").value_or(""), c.progId}) {
            if (progId.empty())
                continue;
            // A ProgID that now points at another class, or at no readable CLSID, is left alone.
            const auto owner = store.GetValue(progId + "\\CLSID");
            const auto ownerClsid = owner ? ParseGuid(*owner) : std::nullopt;
            if (ownerClsid && *ownerClsid == c.clsid)
                store.DeleteKey(progId);
        }
        store.DeleteKey(key);
    }
}

} // namespace platform::com
