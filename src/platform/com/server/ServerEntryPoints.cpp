// The exported entry points of a server library, built from its ServerClasses().
#include "platform/box/Heartbeat.h"
#include "platform/box/MessageBox.h"
#include "platform/com/ServerEntryPoints.h"

#include <string>
#include <vector>

using namespace platform::com;

// C linkage keeps the names unmangled, so that a host can look them up as written; default
// visibility exports them even when the library is built with hidden symbols.
#define QDX_EXPORT extern "C" __attribute__((visibility("default")))

// The result is cleared before the other checks, so a caller that passes a valid object pointer
// finds null after an invalid argument or an unknown class.
QDX_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!clsid || !iid)
        return E_INVALIDARG;
    for (const ServerClass& serverClass : ServerClasses())
        if (serverClass.clsid == *clsid)
            return CreateClassFactory(serverClass.create, *iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// S_OK when no object of the library is alive and no client holds a server lock.
QDX_EXPORT HRESULT DllCanUnloadNow()
{
    return ModuleObjectCount().load() == 0 ? S_OK : S_FALSE;
}

QDX_EXPORT void QdxUseHostMessageBox(void (*box)(const char* text, const char* title, int icon))
{
    platform::box::UseHostBoxFunction(box);
}

QDX_EXPORT void QdxUseHostHeartbeat(void (*beat)())
{
    platform::box::InstallBeatFunction(beat);
}

QDX_EXPORT const QdxServerClassRecord* QdxGetServerClasses(uint32_t* count)
{
    struct Texts {
        std::string clsid, progId, name;
    };
    // The texts are built once, on the first call, and stay constant: the records below point into
    // these strings, and changing or regrowing the vector would leave those pointers dangling.
    static const std::vector<Texts> texts = [] {
        std::vector<Texts> out;
        for (const ServerClass& c : ServerClasses())
            out.push_back({FormatGuid(c.clsid), std::string(c.progId), std::string(c.name)});
        return out;
    }();
    static const std::vector<QdxServerClassRecord> records = [] {
        std::vector<QdxServerClassRecord> out;
        for (const Texts& t : texts)
            out.push_back({t.clsid.c_str(), t.progId.c_str(), t.name.c_str()});
        return out;
    }();
    // The count may be declined with null. The records belong to the library, so a caller must
    // copy what it needs before unloading it.
    if (count)
        *count = static_cast<uint32_t>(records.size());
    return records.data();
}
