/*
 * Makes filter conditions from texts and holds what the condition classes have in common.
 * CreateConditionExpr looks the field name up in the catalogue, takes the attribute's id and value
 * type from there and lets MakeOfType pick the class. Failures are thrown as ConditionError before
 * a condition exists, so a caller gets either a complete condition or none.
 */
#include "operations/filter/ConditionExpr.h"

#include "model/values/PropertyType.h"
#include "operations/filter/ConditionClasses.h"

// The base class is built before the members, so it receives the text before text_ moves it away.
ConditionError::ConditionError(std::string text, int32_t line)
    : Exception(text, ExceptionSeverity::Fatal, "ConditionExpr", line), text_(std::move(text))
{}

// The catalogue is read from fields_, not from the moved parameter. This relies on fields_ being
// declared before catalogue_ in the class.
ConditionExpr::ConditionExpr(ConditionFields fields) : fields_(std::move(fields)), catalogue_(fields_.Template) {}

ConditionExpr::~ConditionExpr() = default;

std::string ConditionExpr::GetFieldName() const
{
    // The name is looked up by id at each call instead of using the stored FieldName, so it
    // follows the catalogue's present display name.
    const AttributeDefinition* definition = catalogue_ ? catalogue_->FindDefinition(fields_.AttributeId) : nullptr;
    return definition != nullptr ? definition->GetDisplayName() : std::string();
}

// The types listed here must match those MakeOfType builds; one listed only here would be
// announced as supported and then throw.
bool HasConditionClass(uint32_t type)
{
    switch (type) {
    case PropertyType::Int:
    case PropertyType::Long:
    case PropertyType::Int64:
    case PropertyType::Double:
    case PropertyType::Number:
    case PropertyType::Text:
    case PropertyType::YesNo:
    case PropertyType::Date:
    case PropertyType::Time: return true;
    default: return false;
    }
}

namespace {

OwnedPtr<ConditionExpr> MakeOfType(ConditionFields fields, std::string_view high, std::string_view low)
{
    switch (fields.PropertyType) {
    case PropertyType::Int: return MakeOwned<ConditionExpr, IntConditionExpr>(std::move(fields), high, low);
    case PropertyType::Long: return MakeOwned<ConditionExpr, LongConditionExpr>(std::move(fields), high, low);
    case PropertyType::Int64: return MakeOwned<ConditionExpr, Int64ConditionExpr>(std::move(fields), high, low);
    case PropertyType::Double: return MakeOwned<ConditionExpr, DoubleConditionExpr>(std::move(fields), high, low);
    case PropertyType::Number: return MakeOwned<ConditionExpr, NumberConditionExpr>(std::move(fields), high, low);
    case PropertyType::Text: return MakeOwned<ConditionExpr, TextConditionExpr>(std::move(fields), high, low);
    // Yes and No need no operand, so the two texts are dropped and the base class keeps answering
    // that there are none.
    case PropertyType::YesNo: return MakeOwned<ConditionExpr, YesNoConditionExpr>(std::move(fields));
    case PropertyType::Date:
    case PropertyType::Time: return MakeOwned<ConditionExpr, CalendarConditionExpr>(std::move(fields), high, low);
    case PropertyType::None: throw ConditionError("Invalid Property Type", 45);
    default: throw ConditionError("Unhandled Property Type", 114);
    }
}

} // namespace

OwnedPtr<ConditionExpr> CreateConditionExpr(std::string_view fieldName, AttributeTemplate& catalogue,
                                            int32_t operatorCode, std::string_view highValue, std::string_view lowValue,
                                            int32_t operatorRowIndex)
{
    const AttributeTemplateNode* node = catalogue.FindByDisplayName(fieldName);
    if (node == nullptr)
        throw ConditionError("Unknown Field Name", 40);
    const AttributeDefinition& definition = node->GetDefinition();
    // The operator code is stored unchecked. One that the chosen class does not handle makes
    // Evaluate answer false instead of raising an error here.
    ConditionFields fields{definition.GetId(),        operatorCode,     &catalogue,
                           definition.GetValueType(), operatorRowIndex, std::string(fieldName)};
    return MakeOfType(std::move(fields), highValue, lowValue);
}
