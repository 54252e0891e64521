#include "platform/pdf/StreamDecoding.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "platform/pdf/NotSound.h"

namespace platform::pdf {

namespace {

// Far beyond the structure of any real document: a stream that inflates past it is left to qpdf.
constexpr std::size_t LargestDecoded = std::size_t{64} << 20;

std::string Inflated(std::string_view raw)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw NotSound{};
    std::string out(raw.size() * 4 + 256, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    zs.avail_in = static_cast<uInt>(raw.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (zs.total_out == out.size()) {
            if (out.size() >= LargestDecoded)
                break;
            out.resize(out.size() * 2);
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        result = inflate(&zs, Z_NO_FLUSH);
    }
    out.resize(zs.total_out);
    inflateEnd(&zs);
    if (result != Z_STREAM_END)
        throw NotSound{};
    return out;
}

int Paeth(int left, int up, int corner)
{
    const int p = left + up - corner;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - corner);
    if (pa <= pb && pa <= pc)
        return left;
    return pb <= pc ? up : corner;
}

// Rows of `columns` bytes, each after the byte that names its PNG filter.
std::string Unpredicted(const std::string& data, std::size_t columns)
{
    const std::size_t stride = columns + 1;
    if (columns == 0 || data.size() % stride != 0)
        throw NotSound{};
    std::string out;
    out.reserve(data.size() / stride * columns);
    std::vector<unsigned char> prior(columns, 0);
    std::vector<unsigned char> row(columns, 0);
    for (std::size_t start = 0; start < data.size(); start += stride) {
        const auto filter = static_cast<unsigned char>(data[start]);
        for (std::size_t i = 0; i < columns; ++i) {
            const int x = static_cast<unsigned char>(data[start + 1 + i]);
            const int left = i > 0 ? row[i - 1] : 0;
            const int up = prior[i];
            const int corner = i > 0 ? prior[i - 1] : 0;
            int value = 0;
            switch (filter) {
            case 0: value = x; break;
            case 1: value = x + left; break;
            case 2: value = x + up; break;
            case 3: value = x + (left + up) / 2; break;
            case 4: value = x + Paeth(left, up, corner); break;
            default: throw NotSound{};
            }
            row[i] = static_cast<unsigned char>(value & 0xff);
        }
        out.append(reinterpret_cast<const char*>(row.data()), columns);
        prior.swap(row);
    }
    return out;
}

std::int64_t IntegerOr(const SyntaxObject& parameters, std::string_view key, std::int64_t absent)
{
    const SyntaxObject& value = parameters.Get(key);
    if (value.Is(SyntaxObject::Kind::Null))
        return absent;
    if (!value.Is(SyntaxObject::Kind::Integer))
        throw NotSound{};
    return value.integer;
}

// A single filter and its parameters, as a name or as an array of one.
const SyntaxObject& Single(const SyntaxObject& value)
{
    if (!value.Is(SyntaxObject::Kind::Array))
        return value;
    if (value.items.size() != 1)
        throw NotSound{};
    return value.items[0];
}

} // namespace

std::string DecodedStreamData(const SyntaxObject& dictionary, std::string_view raw)
{
    const SyntaxObject& filter = Single(dictionary.Get("/Filter"));
    const SyntaxObject& parameters = Single(dictionary.Get("/DecodeParms"));
    if (filter.Is(SyntaxObject::Kind::Null)) {
        if (!parameters.Is(SyntaxObject::Kind::Null))
            throw NotSound{};
        return std::string(raw);
    }
    if (!filter.IsName("/FlateDecode"))
        throw NotSound{};
    std::string data = Inflated(raw);
    if (parameters.Is(SyntaxObject::Kind::Null))
        return data;
    if (!parameters.Is(SyntaxObject::Kind::Dictionary))
        throw NotSound{};
    for (const std::string& key : parameters.keys)
        if (key != "/Predictor" && key != "/Columns" && key != "/Colors" && key != "/BitsPerComponent")
            throw NotSound{};
    const std::int64_t predictor = IntegerOr(parameters, "/Predictor", 1);
    const std::int64_t columns = IntegerOr(parameters, "/Columns", 1);
    if (IntegerOr(parameters, "/Colors", 1) != 1 || IntegerOr(parameters, "/BitsPerComponent", 8) != 8)
        throw NotSound{};
    if (predictor == 1)
        return data;
    if (predictor < 10 || predictor > 15 || columns < 1 || columns > 4096)
        throw NotSound{};
    return Unpredicted(data, static_cast<std::size_t>(columns));
}

} // namespace platform::pdf
