/*
 * Reads one element's attributes into a RowValues, turning the level text into a whole number and
 * raising an error when it cannot.
 */
#include "merrowbind/views/NodeRow.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/RunTimeError.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace merrowbind::views {

using namespace merrowbind::xml;

namespace {

int32_t FloorLevel(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number must reach to the end of the text, so "3x" and an empty value are type
    // mismatches.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
        throw RunTimeError(ErrTypeMismatch);
    const double floored = std::floor(value);
    // The range is tested before the cast, which would be undefined for a value outside it. 2.7
    // becomes 2 and -0.5 becomes -1.
    if (floored < std::numeric_limits<int32_t>::min() || floored > std::numeric_limits<int32_t>::max())
        throw RunTimeError(ErrOverflow);
    return static_cast<int32_t>(floored);
}

} // namespace

RowValues ReadRowValues(const platform::xml::XmlNode& node)
{
    RowValues row;
    for (const platform::xml::Attribute& a : node.Attributes()) {
        const std::string name = ToUpperAscii(a.name);
        if (name == "NAME")
            row.name = a.value;
        else if (name == "FT")
            row.kind = a.value;
        else if (name == "LEVEL")
            row.level = FloorLevel(a.value);
        if (row.Complete())
            break;
    }
    return row;
}

} // namespace merrowbind::views
