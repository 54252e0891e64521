// A filter condition: one attribute of an attribute object tested against one or two operands
// with one operator. Conditions are made from texts (display name, operator code, high and low
// value texts, operator row index) by CreateConditionExpr and are immutable afterwards.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "shared/log/Exception.h"
#include "shared/base/OwnedPtr.h"
#include "shared/base/RefCounted.h"

#include <cstdint>
#include <string>
#include <string_view>

// What CreateConditionExpr refuses with; unlike the plain Exception it keeps its text, so the
// dialogs can show it.
class ConditionError : public Exception {
public:
    ConditionError(std::string text, int32_t line);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The common fields every condition class is made from.
struct ConditionFields {
    int32_t AttributeId = 0;
    int32_t Operator = 0;
    AttributeTemplate* Template = nullptr;
    uint32_t PropertyType = 0;
    int32_t OperatorRowIndex = 0;
    std::string FieldName;
};

class ConditionExpr : public Base {
public:
    ~ConditionExpr() override;
    ConditionExpr(const ConditionExpr&) = delete;
    ConditionExpr& operator=(const ConditionExpr&) = delete;

    virtual bool Evaluate(const FATFile& object) const = 0;
    virtual bool HasHighValue() const { return false; }
    virtual bool HasLowValue() const { return false; }
    // The operand written back as text; empty where the matching Has answers false.
    virtual std::string GetHighValueText() const { return {}; }
    virtual std::string GetLowValueText() const { return {}; }

    // The display name of the condition's attribute in its catalogue; empty when it has gone.
    std::string GetFieldName() const;
    int32_t GetAttributeId() const { return fields_.AttributeId; }
    int32_t GetOperator() const { return fields_.Operator; }
    uint32_t GetPropertyType() const { return fields_.PropertyType; }
    int32_t GetOperatorRowIndex() const { return fields_.OperatorRowIndex; }
    AttributeTemplate* GetTemplate() const { return catalogue_.Get(); }

protected:
    explicit ConditionExpr(ConditionFields fields);
    bool IsOperator(int32_t code) const { return fields_.Operator == code; }

private:
    ConditionFields fields_;
    // Counted, so the catalogue lives as long as a condition names its attributes in it.
    CountedRef<AttributeTemplate> catalogue_;
};

// Picks the class by the attribute's value type. Throws ConditionError "Invalid Property Type"
// (type 1), "Unhandled Property Type" (types without a class) or "Unknown Field Name" (a name the
// catalogue does not hold); nothing is made then.
OwnedPtr<ConditionExpr> CreateConditionExpr(std::string_view fieldName, AttributeTemplate& catalogue,
                                            int32_t operatorCode, std::string_view highValue, std::string_view lowValue,
                                            int32_t operatorRowIndex);

// Whether the factory makes a condition for attributes of the type.
bool HasConditionClass(uint32_t type);
