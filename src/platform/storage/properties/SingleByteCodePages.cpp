#include "platform/storage/properties/SingleByteCodePages.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::storage {
namespace {

// What the converter gives for one byte alone: a character, NoCharacter where it refuses the
// byte, nothing where the byte does not stand alone (it waits for more, or gives more than one
// character).
std::optional<char32_t> ConvertAlone(iconv_t converter, std::uint8_t byte)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* inPtr = &in;
    std::size_t inLeft = 1;
    std::array<char, 8> out{};
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return errno == EILSEQ ? std::optional<char32_t>(NoCharacter) : std::nullopt;
    if (out.size() - outLeft != 4)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.data());
    return static_cast<char32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<char32_t>(bytes[3]) << 24);
}

std::unique_ptr<SingleByteTable> MadeTable(std::uint16_t codePage)
{
    const iconv_t converter = iconv_open("UTF-32LE", IconvNameOf(codePage).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto table = std::make_unique<SingleByteTable>();
    for (std::size_t byte = 0; byte < table->size(); ++byte) {
        const std::optional<char32_t> c = ConvertAlone(converter, static_cast<std::uint8_t>(byte));
        if (!c) {
            table.reset();
            break;
        }
        (*table)[byte] = *c;
    }
    iconv_close(converter);
    return table;
}

} // namespace

std::string IconvNameOf(std::uint16_t codePage)
{
    switch (codePage) {
    case 20127: return "ASCII";
    case 10000: return "MACINTOSH";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932:
    case 51932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 950: return "BIG5";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    default: break;
    }
    if (codePage >= 28591 && codePage <= 28599) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
    }
    return "CP" + std::to_string(codePage);
}

const SingleByteTable* SingleByteTableOf(std::uint16_t codePage)
{
    // A thread's texts mostly come in one code page: the last one asked for needs no lock.
    thread_local std::optional<std::pair<std::uint16_t, const SingleByteTable*>> last;
    if (last && last->first == codePage)
        return last->second;
    static std::mutex lock;
    static std::map<std::uint16_t, std::unique_ptr<SingleByteTable>> tables; // null: none for it
    const std::lock_guard hold(lock);
    auto at = tables.find(codePage);
    if (at == tables.end())
        at = tables.emplace(codePage, MadeTable(codePage)).first;
    last.emplace(codePage, at->second.get());
    return at->second.get();
}

} // namespace platform::storage
