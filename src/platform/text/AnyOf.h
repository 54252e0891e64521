// Searches of a text for the first of a few bytes, or for the first byte that is no printable
// ASCII. Export cells are searched so for the few characters that need cleaning or escaping, and
// most hold none: sixteen bytes are compared at once where the machine can.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::text {

namespace detail {

#if defined(__SSE2__)
inline __m128i LoadSixteen(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline std::size_t FirstSet(int mask)
{
    return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
}
#endif

} // namespace detail

// The position of the first byte of the text that is one of the characters, or npos.
inline std::size_t FindAnyOf(std::string_view text, std::string_view characters)
{
    // A long text (most are paths) is searched once for each character, each search narrowed to
    // what the one before left: the library's search passes over a long text faster than the
    // comparison of all the characters at once below.
    constexpr std::size_t LongText = 256;
    if (text.size() >= LongText) {
        std::size_t first = std::string_view::npos;
        for (const char k : characters)
            first = std::min(first, text.substr(0, first).find(k));
        return first;
    }
    std::size_t at = 0;
#if defined(__SSE2__)
    constexpr std::size_t MostCompared = 8;
    if (characters.size() <= MostCompared) {
        __m128i wanted[MostCompared];
        for (std::size_t k = 0; k < characters.size(); ++k)
            wanted[k] = _mm_set1_epi8(characters[k]);
        for (; at + 16 <= text.size(); at += 16) {
            const __m128i chunk = detail::LoadSixteen(text.data() + at);
            __m128i hit = _mm_setzero_si128();
            for (std::size_t k = 0; k < characters.size(); ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, wanted[k]));
            if (const int mask = _mm_movemask_epi8(hit))
                return at + detail::FirstSet(mask);
        }
    }
#endif
    for (; at < text.size(); ++at)
        for (const char k : characters)
            if (text[at] == k)
                return at;
    return std::string_view::npos;
}

inline bool HoldsAnyOf(std::string_view text, std::string_view characters)
{
    return FindAnyOf(text, characters) != std::string_view::npos;
}

// The position of the first byte below 0x20 or above 0x7F, or npos.
inline std::size_t FindNonPrintableAscii(std::string_view text)
{
    std::size_t at = 0;
#if defined(__SSE2__)
    // Compared as signed bytes, those above 0x7F are negative: one comparison finds both kinds.
    const __m128i blank = _mm_set1_epi8(0x20);
    for (; at + 16 <= text.size(); at += 16)
        if (const int mask = _mm_movemask_epi8(_mm_cmplt_epi8(detail::LoadSixteen(text.data() + at), blank)))
            return at + detail::FirstSet(mask);
#endif
    for (; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte > 0x7F)
            return at;
    }
    return std::string_view::npos;
}

} // namespace platform::text
