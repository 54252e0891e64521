// What the registration tool reads from a server library and writes into the registry file:
//   [CLSID\{...}]                 @ = the class name
//   [CLSID\{...}\InprocServer32]  @ = the library's path, relative to the registry file's folder when
//                                     it lies in or below it, else absolute; ThreadingModel = Apartment
//   [CLSID\{...}\ProgID]          @ = the ProgID
//   [<ProgID>]                    @ = the class name
//   [<ProgID>\CLSID]              @ = {...}
#pragma once

#include "platform/com/Guid.h"
#include "platform/registry/RegistryStore.h"

#include <string>
#include <vector>

namespace platform::com {

struct RegisteredClass {
    CLSID clsid;
    std::string progId;
    std::string name;
};

struct ServerLibrary {
    std::string path; // absolute, symbolic links resolved
    std::vector<RegisteredClass> classes;
};

// Loads the library and asks it for its classes; false with a reason when the file is missing,
// cannot be loaded, lacks the entry points or describes a class badly.
bool ReadServerLibrary(const std::string& path, ServerLibrary& library, std::string& error);

// Registers every class of the library, replacing what the registry held for its CLSIDs. The
// library's path is written relative to `registryFolder` where the library lies in or below it.
void AddRegistration(registry::RegistryStore& store, const ServerLibrary& library, const std::string& registryFolder);
// Removes the library's classes, and their ProgIDs where they still point at them.
void RemoveRegistration(registry::RegistryStore& store, const ServerLibrary& library);

} // namespace platform::com
