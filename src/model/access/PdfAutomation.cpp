#include "model/access/PdfAutomation.h"

#include <array>
#include <atomic>
#include <vector>

#include "model/access/PdfAutomationClose.h"
#include "model/attributes/PropertyIds.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/MemberCall.h"
#include "platform/pdf/PdDocAutomation.h"
#include "shared/automation/AutomationWrapper.h"
#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"
#include "shared/automation/InitializeCom.h"

using namespace platform::com;

namespace {

constexpr std::array<std::string_view, 12> InfoKeys = {
    "Title", "Subject", "Author", "Keywords", "Creator", "Producer", "CreationDate", "", "ModDate", "", "", "",
};

// The program-wide automation state. The class registration comes first so that it outlives the
// object made from it.
struct PdfAutomationState {
    BuiltInClassRegistration registration = platform::pdf::RegisterPdDocClass();
    ComPtr<IDispatch> object;
    bool comInitialized = false;
    std::atomic<bool> made = false; // object is set: read by other threads than the one that sets it
};

// Every inspection closes the shared object at its end; the close is in place before any walk runs.
[[maybe_unused]] const bool CloseInstalled = (SetPdfAutomationClose(&ClosePdfAutomation), true);

PdfAutomationState& State()
{
    static PdfAutomationState state;
    return state;
}

// The caller's start where it hands one (the settings' owner shows its notices and throws its
// failures); false when COM cannot be had.
bool InitializeComOnce(PdfAutomationState& state, const ComStart& start)
{
    if (state.comInitialized)
        return true;
    try {
        if (start)
            start();
        else if (Failed(InitializeComForThread()))
            return false;
    } catch (const Exception&) {
        return false; // logged by the start that threw it
    }
    state.comInitialized = true;
    return true;
}

void UninitializeCom(PdfAutomationState& state)
{
    if (state.comInitialized)
        UninitializeComForThread();
    state.comInitialized = false;
}

ComPtr<IDispatch> CreateDocumentObject()
{
    CLSID clsid;
    if (Failed(CLSIDFromProgID(platform::pdf::PdDocProgId, &clsid)))
        return {};
    ComPtr<IDispatch> object;
    if (Failed(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                object.PutVoid())))
        return {};
    return object;
}

void CloseDocument(IDispatch* object)
{
    AutomationWrapper wrapper(0);
    wrapper.SetReportTitle("Acrobat Closure Automation Exception");
    wrapper.SetThrowOnError();
    wrapper.AutoWrap(DISPATCH_METHOD, nullptr, object, u"Close", 0);
    wrapper.ClearThrowOnError();
    wrapper.FreeReportTitle();
}

} // namespace

IDispatch* GetPdfAutomation(const ComStart& start)
{
    PdfAutomationState& state = State();
    if (state.object)
        return state.object.Get();
    if (!InitializeComOnce(state, start))
        return nullptr;
    state.object = CreateDocumentObject();
    if (!state.object) {
        UninitializeCom(state); // nothing holds the apartment open
        return nullptr;
    }
    state.made.store(true, std::memory_order_release);
    return state.object.Get();
}

bool PdfAutomationMade() noexcept
{
    return State().made.load(std::memory_order_acquire);
}

void ClosePdfAutomation() noexcept
{
    PdfAutomationState& state = State();
    if (!state.object)
        return;
    // The shared object is gone from here on, whatever the Close does.
    state.made.store(false, std::memory_order_release);
    ComPtr<IDispatch> object = std::move(state.object);
    try {
        CloseDocument(object.Get());
    } catch (const Exception&) {
        // The wrapper has reported it and the exception log holds it.
    } catch (...) {
        LogError("Closing the PDF automation failed");
    }
    object.Reset();
    UninitializeCom(state);
}

HRESULT AutoWrap(uint16_t flags, VARIANT* result, IDispatch* object, const char16_t* name, std::span<VARIANT> arguments)
{
    // Callers check the object first; a null one is refused, not fatal.
    if (!object)
        return E_POINTER;
    // The caller keeps owning what the arguments hold.
    return CallMember(*object, name, flags, arguments, result);
}

std::string_view PdfInfoKey(int32_t id)
{
    if (id < PDF_TITLE || id > PDF_PAGE_SIZE)
        return {};
    return InfoKeys[static_cast<std::size_t>(id - PDF_TITLE)];
}
