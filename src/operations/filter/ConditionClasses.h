// The nine condition classes, one per value type, each holding its operands in its own form.
#pragma once

#include "model/values/TaggedNumber.h"
#include "operations/filter/ConditionExpr.h"
#include "operations/filter/SizeUnit.h"

#include <cstdint>
#include <string>

// Int, Long, Int64 and Double: the operands as numbers of the value's own type.
template <typename T>
class ScalarConditionExpr : public ConditionExpr {
public:
    ScalarConditionExpr(ConditionFields fields, std::string_view high, std::string_view low);

    bool Evaluate(const FATFile& object) const override;
    bool HasHighValue() const override { return hasHigh_; }
    bool HasLowValue() const override { return true; }
    std::string GetHighValueText() const override { return ValueText(high_, highUnit_); }
    std::string GetLowValueText() const override { return ValueText(low_, lowUnit_); }

private:
    // Size operands carry their unit (FILE_SIZE only).
    bool IsSize() const;
    std::string ValueText(T value, SizeUnit unit) const;

    T high_{};
    T low_{};
    SizeUnit highUnit_ = SizeUnit::Byte;
    SizeUnit lowUnit_ = SizeUnit::Byte;
    bool hasHigh_ = false;
};

using IntConditionExpr = ScalarConditionExpr<int32_t>;
using Int64ConditionExpr = ScalarConditionExpr<int64_t>;
using DoubleConditionExpr = ScalarConditionExpr<double>;
// Long attributes hold 32-bit values like Int ones; only their type code differs.
using LongConditionExpr = ScalarConditionExpr<int32_t>;

class NumberConditionExpr : public ConditionExpr {
public:
    NumberConditionExpr(ConditionFields fields, std::string_view high, std::string_view low);

    bool Evaluate(const FATFile& object) const override;
    bool HasHighValue() const override { return hasHigh_; }
    bool HasLowValue() const override { return true; }
    std::string GetHighValueText() const override;
    std::string GetLowValueText() const override;

private:
    TaggedNumber high_ = TaggedNumber::FromDouble(0);
    TaggedNumber low_ = TaggedNumber::FromDouble(0);
    bool hasHigh_ = false;
};

class TextConditionExpr : public ConditionExpr {
public:
    TextConditionExpr(ConditionFields fields, std::string_view high, std::string_view low);

    bool Evaluate(const FATFile& object) const override;
    bool HasHighValue() const override { return hasHigh_; }
    bool HasLowValue() const override { return true; }
    std::string GetHighValueText() const override { return high_; }
    std::string GetLowValueText() const override { return low_; }

private:
    std::string high_;
    std::string low_;
    bool hasHigh_ = false;
};

class YesNoConditionExpr : public ConditionExpr {
public:
    explicit YesNoConditionExpr(ConditionFields fields) : ConditionExpr(std::move(fields)) {}
    bool Evaluate(const FATFile& object) const override;
};

// Date (YYYYMMDD from YYYY/MM/DD) and Time (HHMMSS from HH:MM:SS) compare as integers read from
// the value's text.
class CalendarConditionExpr : public ConditionExpr {
public:
    CalendarConditionExpr(ConditionFields fields, std::string_view high, std::string_view low);

    bool Evaluate(const FATFile& object) const override;
    bool HasHighValue() const override { return hasHigh_; }
    bool HasLowValue() const override { return true; }
    std::string GetHighValueText() const override { return ValueText(high_); }
    std::string GetLowValueText() const override { return ValueText(low_); }

private:
    bool IsTime() const;
    int32_t Parse(std::string_view text) const;
    std::string ValueText(int32_t value) const;

    int32_t high_ = 0;
    int32_t low_ = 0;
    bool hasHigh_ = false;
};

using DateConditionExpr = CalendarConditionExpr;
using TimeConditionExpr = CalendarConditionExpr;
