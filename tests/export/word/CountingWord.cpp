/*
 * Puts a counting proxy in front of Word: the class registered as Word.Application starts the real
 * server and hands out a wrapper around it.
 */
#include "CountingWord.h"

using namespace platform::com;

namespace {

constexpr CLSID CountingWordClassId = MakeGuid("{9C2E4A17-0B5D-4F3E-8A61-2D7F90C4B3E5}");

HRESULT CreateCountingWord(const IID& iid, void** object)
{
    ComPtr<IDispatch> real;
    if (const HRESULT hr = CoCreateInstance(platform::office::word::WordApplicationClassId, nullptr,
                                            CLSCTX_LOCAL_SERVER, IID_IDispatch, real.PutVoid());
        Failed(hr))
        return hr;
    // The wrapper starts with zero references; this pointer holds it until QueryInterface has
    // added the caller's.
    ComPtr<IDispatch> counting(new CountingDispatch(real.Get()));
    return counting->QueryInterface(iid, object);
}

} // namespace

CountingWordLog& CountingLog()
{
    static CountingWordLog log;
    return log;
}

BuiltInClassRegistration RegisterCountingWord()
{
    return RegisterBuiltInClass({CountingWordClassId, "Word.Application", "counting Word", &CreateCountingWord});
}
