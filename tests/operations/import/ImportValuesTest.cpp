// The imports' value conversions: the XML data file's texts and the workbook's cells, each in
// the type of its attribute, under a time zone west of UTC that keeps summer time.
#include "operations/import/ImportValues.h"

#include "model/values/PropertyType.h"
#include "model/values/PropertyValue.h"
#include "platform/com/VariantDate.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform::com;
using Reading = ImportedField::Reading;

namespace {

// The field's value as the attribute's text; "<none>" or "<refused>" otherwise.
std::string Shown(uint32_t type, const ImportedField& field)
{
    // The two outcomes without a value must leave first, because raw is dereferenced below.
    if (field.reading == Reading::None)
        return "<none>";
    if (field.reading == Reading::Refused)
        return "<refused>";
    // SetRawValue gets a bare pointer, so the value must be created with the same type the field
    // was read for. The text returned has therefore passed both the conversion and the type's own
    // formatting.
    OwnedPtr<PropertyValue> value = PropertyValue::Create(type);
    value->SetRawValue(field.raw->Pointer());
    return value->GetText();
}

// One row: the attribute type, the text as the file holds it, and what Shown must return.
struct Case {
    uint32_t type;
    const char* text;
    const char* shown;
};

} // namespace

TEST(ImportValues, XmlTextsKeepTheAtoiRulesAndRefuseMalformedDates)
{
    // New York is five hours behind UTC in January and four in July. Midnight UTC is the evening
    // before there, so a date that slipped through UTC would come back a day early; one date is
    // tried on each side of the change.
    testsupport::ScopedTimeZone zone("America/New_York");
    // Numbers read as far as they go: "12abc" gives 12 and "abc" gives 0. 9000000000 needs 64
    // bits, and 4000000000 is above the signed 32-bit limit of 2147483647. 02:30 is an hour the
    // clock skips on one spring day, yet as a time alone it must survive. Dates need the form
    // 2005/01/31 and a day that exists; times need two-digit hours and seconds.
    const Case cases[] = {
        {PropertyType::Int, "12abc", "12"},
        {PropertyType::Long, "abc", "0"},
        {PropertyType::Int64, "9000000000", "9000000000"},
        {PropertyType::Double, "2.5", "2.5"},
        {PropertyType::YesNo, "1", "1"},
        {PropertyType::YesNo, "0", "0"},
        {PropertyType::ULong, "4000000000", "4000000000"},
        {PropertyType::Text, "a \"b\" c", "a \"b\" c"},
        {PropertyType::Date, "2005/01/31", "2005/01/31"},
        {PropertyType::Date, "2005/07/31", "2005/07/31"},
        {PropertyType::Time, "23:15:00", "23:15:00"},
        {PropertyType::Time, "02:30:00", "02:30:00"},
        // The export writes "" or " " for a value it does not have: no value, whatever the type.
        {PropertyType::Int, "", "<none>"},
        {PropertyType::Text, " ", "<none>"},
        {PropertyType::Date, "  ", "<none>"},
        {PropertyType::Date, "31.01.2005", "<refused>"},
        {PropertyType::Date, "2005/02/30", "<refused>"},
        {PropertyType::Time, "23:15", "<refused>"},
        {PropertyType::Time, "25:00:00", "<refused>"},
        {PropertyType::Time, "2:30:00", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.type, ReadXmlFieldText(c.type, c.text)), c.shown) << c.type << " \"" << c.text << "\"";
}

TEST(ImportValues, CellsConvertWhenTheyFitTheirType)
{
    testsupport::ScopedTimeZone zone("America/New_York");
    DATE january = 0, summer = 0, quarterPastEleven = 0;
    // A DATE counts days from 30 December 1899, with the time of day as the fraction.
    ASSERT_TRUE(DatePartsToVariantTime({2005, 1, 31}, january));
    // 23:59 on 31 July in New York is already 1 August in UTC, so the expected "2005/07/31" shows
    // the day is not shifted.
    ASSERT_TRUE(DatePartsToVariantTime({2005, 7, 31, 23, 59, 0}, summer));
    // Day zero with a time is how a cell holds a time alone: 23:15 is 0.96875 of a day.
    ASSERT_TRUE(DatePartsToVariantTime({1899, 12, 30, 23, 15, 0}, quarterPastEleven));
    // Holds a Variant instead of a text, since a cell brings its own type to the conversion.
    struct CellCase {
        uint32_t type;
        Variant value;
        const char* shown;
    };
    // Cells are held to stricter rules than the XML texts: "12abc" is refused as a Long here. A
    // fraction is cut off, 42.9 to 42, but a value out of range is refused: 3e9 fits Int64 and not
    // Long, and -1 does not fit ULong. A date cell may become text but not a number. An empty cell
    // is no value, while an error cell is a refusal.
    const CellCase cases[] = {
        {PropertyType::Text, Variant(2005.0), "2005"},
        {PropertyType::Text, Variant(1.5), "1.5"},
        {PropertyType::Text, Variant("'kept"), "'kept"},
        {PropertyType::Long, Variant(42.9), "42"},
        {PropertyType::Long, Variant(3e9), "<refused>"},
        {PropertyType::Int64, Variant(3e9), "3000000000"},
        {PropertyType::ULong, Variant(-1.0), "<refused>"},
        {PropertyType::Double, Variant(0.125), "0.125"},
        {PropertyType::Number, Variant(7.0), "7"},
        {PropertyType::YesNo, Variant(true), "1"},
        {PropertyType::YesNo, Variant("0"), "0"},
        {PropertyType::Date, Variant::Date(january), "2005/01/31"},
        {PropertyType::Date, Variant::Date(summer), "2005/07/31"},
        {PropertyType::Time, Variant::Date(quarterPastEleven), "23:15:00"},
        {PropertyType::Text, Variant::Date(january), "2005/01/31"},
        {PropertyType::Long, Variant::Date(january), "<refused>"},
        // A text cell goes through the type's own text form.
        {PropertyType::Date, Variant("2005/01/31"), "2005/01/31"},
        {PropertyType::Time, Variant("23:15:00"), "23:15:00"},
        {PropertyType::Double, Variant("2.75"), "2.75"},
        {PropertyType::Double, Variant("2.75x"), "<refused>"},
        {PropertyType::Long, Variant("12abc"), "<refused>"},
        {PropertyType::Int64, Variant("0"), "0"},
        {PropertyType::Date, Variant("yesterday"), "<refused>"},
        {PropertyType::Long, Variant(), "<none>"},
        {PropertyType::Text, Variant::Error(static_cast<SCODE>(0x800A07FA)), "<refused>"},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(Shown(c.type, ReadCellField(c.type, c.value)), c.shown) << c.type;
}
