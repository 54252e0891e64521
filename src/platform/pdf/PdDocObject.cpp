#include "platform/pdf/PdDocObject.h"

#include "platform/pdf/PdDocAutomation.h"
#include "platform/pdf/PdfError.h"

namespace platform::pdf {

using namespace platform::com;

namespace {

// Runs one member over the document; a PdfError becomes the caller's exception.
template <typename Fn>
HRESULT Guarded(DispatchCall& call, Fn&& fn)
{
    try {
        fn();
        return S_OK;
    } catch (const PdfError& e) {
        return call.Raise(PdDocProgId, e.what());
    }
}

} // namespace

struct PdDocMembers {
    static HRESULT Open(PdDocObject& self, DispatchCall& call)
    {
        bool opened = true;
        try {
            self.document_.Open(call.Text(0));
        } catch (const PdfError&) {
            opened = false; // the document stays closed; GetFlags then says so
        }
        call.SetResult(Variant(opened));
        return S_OK;
    }
    static HRESULT GetFlags(PdDocObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] { call.SetResult(Variant(self.document_.GetFlags())); });
    }
    static HRESULT GetInfo(PdDocObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            if (const auto value = self.document_.GetInfo(call.Text(0)))
                call.SetResult(Variant(std::string_view(*value)));
        });
    }
    static HRESULT SetInfo(PdDocObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            self.document_.SetInfo(call.Text(0), call.Text(1));
            call.SetResult(Variant(true));
        });
    }
    static HRESULT GetNumPages(PdDocObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] { call.SetResult(Variant(self.document_.GetNumPages())); });
    }
    static HRESULT AcquirePage(PdDocObject& self, DispatchCall& call)
    {
        PageSize size;
        if (const HRESULT hr = Guarded(call, [&] { size = self.document_.AcquirePage(call.I4(0)).GetSize(); });
            Failed(hr))
            return hr;
        return ReturnNewObject<PdPageObject>(call, size);
    }
    // Every save is a full save, whatever the type asks for.
    static HRESULT Save(PdDocObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            self.document_.Save(call.Text(1));
            call.SetResult(Variant(true));
        });
    }
    static HRESULT Close(PdDocObject& self, DispatchCall& call)
    {
        self.document_.Close();
        call.SetResult(Variant(true));
        return S_OK;
    }
};

const DispatchTable<PdDocObject>& PdDocObject::Members()
{
    static const auto table =
        DispatchTable<PdDocObject>()
            .Method(u"Open", 1, {{u"path", VT_BSTR}}, VT_BOOL, &PdDocMembers::Open)
            .Method(u"GetFlags", 2, {}, VT_I4, &PdDocMembers::GetFlags)
            .Method(u"GetInfo", 3, {{u"key", VT_BSTR}}, VT_VARIANT, &PdDocMembers::GetInfo)
            .Method(u"SetInfo", 4, {{u"key", VT_BSTR}, {u"value", VT_BSTR}}, VT_BOOL, &PdDocMembers::SetInfo)
            .Method(u"GetNumPages", 5, {}, VT_I4, &PdDocMembers::GetNumPages)
            .Method(u"AcquirePage", 6, {{u"page", VT_I4}}, VT_DISPATCH, &PdDocMembers::AcquirePage)
            .Method(u"Save", 7, {{u"type", VT_I4}, {u"path", VT_BSTR}}, VT_BOOL, &PdDocMembers::Save)
            .Method(u"Close", 8, {}, VT_BOOL, &PdDocMembers::Close);
    return table;
}

const DispatchTable<PdPageObject>& PdPageObject::Members()
{
    static const auto table = DispatchTable<PdPageObject>().Method(
        u"GetSize", 1, {}, VT_DISPATCH, [](PdPageObject& self, DispatchCall& call) {
            return ReturnNewObject<PdPointObject>(call, PointsOf(self.size_.x), PointsOf(self.size_.y));
        });
    return table;
}

const DispatchTable<PdPointObject>& PdPointObject::Members()
{
    static const auto table =
        DispatchTable<PdPointObject>().Property<&PdPointObject::x_>(u"x", 1).Property<&PdPointObject::y_>(u"y", 2);
    return table;
}

BuiltInClassRegistration RegisterPdDocClass()
{
    return RegisterBuiltInClass({PdDocClassId, PdDocProgId, "PDF document", &CreateInstanceOf<PdDocObject>});
}

} // namespace platform::pdf
