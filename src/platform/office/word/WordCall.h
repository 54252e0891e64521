// How the members of the Word objects run: a WordError becomes the caller's exception, with its
// text as the description.
#pragma once

#include <utility>

#include "platform/com/DispatchObject.h"
#include "platform/office/word/WordAutomation.h"
#include "platform/office/word/WordError.h"

namespace platform::office::word {

template <typename Fn>
platform::com::HRESULT Guarded(platform::com::DispatchCall& call, Fn&& fn)
{
    try {
        if constexpr (std::is_same_v<decltype(fn()), platform::com::HRESULT>)
            return fn();
        else {
            fn();
            return platform::com::S_OK;
        }
    } catch (const WordError& e) {
        return call.Raise(WordApplicationProgId, e.what());
    }
}

// An integer argument of any type that may be left out; one that is no number is a WordError.
inline int OptionalI4(const platform::com::DispatchCall& call, size_t index, int fallback)
{
    using namespace platform::com;
    if (!call.Has(index))
        return fallback;
    Variant number;
    if (Failed(VariantChangeType(&number, &call.Arg(index), 0, VT_I4)))
        throw WordError("The argument is not a number.");
    return number.lVal;
}

} // namespace platform::office::word
