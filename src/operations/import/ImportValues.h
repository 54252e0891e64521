// One imported field in its attribute's value type: from the text of the XML import's data file,
// from a text cell and from a cell value of the Excel import. A field either has no value, gives
// the raw form of one, or cannot stand for a value of the type (the import then fails).
#pragma once

#include "model/values/PropertyValue.h"
#include "platform/com/Variant.h"
#include "platform/time/FileTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct ImportedField {
    enum class Reading { None, Value, Refused };
    Reading reading = Reading::None;
    std::optional<RawValue> raw;

    static ImportedField NoValue() { return {}; }
    static ImportedField Refused() { return {Reading::Refused, std::nullopt}; }
    static ImportedField Of(RawValue::Content content) { return {Reading::Value, RawValue(std::move(content))}; }
};

// "YYYY/MM/DD" exactly: local midnight of that day as a UTC instant.
std::optional<platform::time::FileTime> ReadImportDate(std::string_view text);
// "HH:MM:SS" exactly: that time of 1 January 1990, local, as a UTC instant.
std::optional<platform::time::FileTime> ReadImportTime(std::string_view text);

// A field of the XML import's data file. An empty or blank text is no value for every type (the
// export writes "" or " " for a missing one); numbers read as atoi, atol, _atoi64 and atof do;
// ULong and Number through their own text parsers; a date or time in any other form is refused.
ImportedField ReadXmlFieldText(uint32_t type, std::string_view text);

// A workbook cell: numbers, dates and booleans converted to the type when they fit it; a text
// through the type's text form. A number out of the type's range, a text that does not parse and
// an error value are refused.
ImportedField ReadCellField(uint32_t type, const platform::com::VARIANT& value);
