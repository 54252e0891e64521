/*
 * Tests one attribute of a file object against the operands of a condition, with one class for
 * each form a value can take. The constructors parse the operand texts once, and Evaluate then
 * fetches the object's value and compares it by the operator code. Numbers and text are read in
 * their raw form after a type check, while dates, times and yes/no values are read from the
 * value's text. Ordered values share CompareOrdered. The value texts must parse back to the same
 * operands, because CopyCondition rebuilds a condition from them.
 */
#include "operations/filter/ConditionClasses.h"

#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/filter/ConditionOperator.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"
#include "shared/base/DateUtilities.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>
#include <array>
#include <charconv>

using namespace ConditionOperator;
namespace ptext = platform::text;

namespace {

// The comparisons of the number, date and time classes; `equality` is false where Equal To and
// Not Equal To never hold (Time), `notEqual` false where Not Equal To never holds (Number).
template <typename T>
bool CompareOrdered(int32_t code, T x, T low, T high, bool equality = true, bool notEqual = true)
{
    // Both bounds belong to Between, and Not Between is its exact opposite: with low 10 and high
    // 20, the values 10 and 20 are between, 9 and 21 are not. The bounds are not put in order, so
    // with low 20 and high 10 Between never holds.
    switch (code) {
    case EqualTo: return equality && x == low;
    case NotEqualTo: return equality && notEqual && x != low;
    case GreaterThan: return x > low;
    case LesserThan: return x < low;
    case Between: return low <= x && x <= high;
    case NotBetween: return x > high || x < low;
    case IsEmpty: return x == T{};
    case IsNotEmpty: return true;
    default: return false;
    }
}

// The raw form of a value of the type, or null when the object holds none.
const void* RawValueOf(const FATFile& object, int32_t id, uint32_t type)
{
    // The callers cast the returned pointer to the type their class stands for, so a value of
    // another type has to be treated as absent here; otherwise its bytes would be read in the
    // wrong form.
    const PropertyValue* value = object.GetValue(id);
    if (value == nullptr || value->GetType() != type)
        return nullptr;
    return value->GetRawValue();
}

// The value's text as the date, time and yes/no classes read it: at most 259 characters, tabs
// and line ends made blanks; empty without a value.
std::string ValueTextOf(const FATFile& object, int32_t id)
{
    const PropertyValue* value = object.GetValue(id);
    if (value == nullptr)
        return {};
    std::string text = value->GetText();
    if (text.size() > 259)
        text.resize(259);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

// The shortest text that reads back as the same double, without a trailing point.
std::string ShortestDoubleText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no test.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

template <typename T>
T ParseScalar(std::string_view text)
{
    if constexpr (std::is_same_v<T, double>)
        return ptext::Atof(text);
    else if constexpr (std::is_same_v<T, int64_t>)
        return ptext::Atoi64(text);
    else
        return ptext::Atoi32(text);
}

} // namespace

template <typename T>
ScalarConditionExpr<T>::ScalarConditionExpr(ConditionFields fields, std::string_view high, std::string_view low)
    : ConditionExpr(std::move(fields))
{
    // Without a high text the operand stays zero and hasHigh_ false, which makes CopyCondition
    // pass an empty high text on again. The low operand has no such mark and is parsed in any
    // case.
    if (!high.empty()) {
        hasHigh_ = true;
        high_ = ParseScalar<T>(high);
        if (IsSize())
            highUnit_ = ParseSizeUnit(high, static_cast<int64_t>(high_));
    }
    low_ = ParseScalar<T>(low);
    if (IsSize())
        lowUnit_ = ParseSizeUnit(low, static_cast<int64_t>(low_));
}

template <typename T>
bool ScalarConditionExpr<T>::IsSize() const
{
    // Only the 64-bit class can answer true, even if another class is given the same attribute id.
    // The id comes from the base class, which is complete before the constructor body asks.
    return std::is_same_v<T, int64_t> && GetAttributeId() == FILE_SIZE;
}

template <typename T>
bool ScalarConditionExpr<T>::Evaluate(const FATFile& object) const
{
    const void* raw = RawValueOf(object, GetAttributeId(), GetPropertyType());
    // An object without a value of the right type counts as empty: Is Empty holds and each other
    // operator fails, Not Equal To included.
    if (raw == nullptr)
        return IsOperator(IsEmpty);
    const T x = *static_cast<const T*>(raw);
    if constexpr (std::is_same_v<T, int64_t>) {
        // The operands are scaled on copies: the condition itself never changes.
        if (IsSize())
            return CompareOrdered<T>(GetOperator(), x, ScaleSize(low_, lowUnit_), ScaleSize(high_, highUnit_));
    }
    return CompareOrdered<T>(GetOperator(), x, low_, high_);
}

template <typename T>
std::string ScalarConditionExpr<T>::ValueText(T value, SizeUnit unit) const
{
    if constexpr (std::is_same_v<T, double>) {
        return ShortestDoubleText(value);
    } else {
        // The unit word goes along with the number because the constructor finds the unit in the
        // text; without it a copied size condition could compare with another size.
        std::string text = ptext::FormatInt(value);
        if (IsSize())
            text += " " + std::string(SizeUnitWord(unit));
        return text;
    }
}

// The member bodies are visible only in this source file, so a class for a further value type
// needs its own line here, or its users will not link. Int and Long share the first one.
template class ScalarConditionExpr<int32_t>;
template class ScalarConditionExpr<int64_t>;
template class ScalarConditionExpr<double>;

NumberConditionExpr::NumberConditionExpr(ConditionFields fields, std::string_view high, std::string_view low)
    : ConditionExpr(std::move(fields))
{
    if (!high.empty()) {
        hasHigh_ = true;
        high_ = TaggedNumber::FromDouble(ptext::Atof(high));
    }
    low_ = TaggedNumber::FromDouble(ptext::Atof(low));
}

bool NumberConditionExpr::Evaluate(const FATFile& object) const
{
    const void* raw = RawValueOf(object, GetAttributeId(), GetPropertyType());
    if (raw == nullptr)
        return IsOperator(IsEmpty);
    // The value and the operands may be held as different kinds of number, so they are widened to
    // one type before comparing. The last argument makes Not Equal To fail, in line with the
    // operator table, which offers no such row for Number.
    const long double x = static_cast<const TaggedNumber*>(raw)->Widened();
    return CompareOrdered<long double>(GetOperator(), x, low_.Widened(), high_.Widened(), true, false);
}

namespace {

std::string NumberText(const TaggedNumber& number)
{
    switch (number.kind) {
    case TaggedNumber::Signed32: return ptext::FormatInt(number.value.int32);
    case TaggedNumber::Unsigned32: return ptext::FormatUInt(number.value.uint32);
    case TaggedNumber::Signed64: return ptext::FormatInt(number.value.int64);
    case TaggedNumber::Real: {
        // "%g" where it reads back; otherwise the value would change when the condition is copied.
        std::string text = ptext::FormatGeneral(number.value.real);
        // With six digits 1234.5678 becomes "1234.57", which reads back as another number, so the
        // longer "1234.5678" is used; 0.5 survives and keeps its short form.
        return ptext::Atof(text) == number.value.real ? text : ShortestDoubleText(number.value.real);
    }
    default: return {};
    }
}

} // namespace

std::string NumberConditionExpr::GetHighValueText() const
{
    return NumberText(high_);
}

std::string NumberConditionExpr::GetLowValueText() const
{
    return NumberText(low_);
}

TextConditionExpr::TextConditionExpr(ConditionFields fields, std::string_view high, std::string_view low)
    : ConditionExpr(std::move(fields)), high_(high), low_(low), hasHigh_(!high.empty())
{}

bool TextConditionExpr::Evaluate(const FATFile& object) const
{
    const void* raw = RawValueOf(object, GetAttributeId(), GetPropertyType());
    if (raw == nullptr)
        return IsOperator(IsEmpty);
    const std::string_view x = static_cast<const char*>(raw);
    switch (GetOperator()) {
    case EqualTo: return EqualsIgnoreCase(x, low_);
    case NotEqualTo: return !EqualsIgnoreCase(x, low_);
    case Containing: return ContainsIgnoreCase(x, low_);
    case NotContaining: return !ContainsIgnoreCase(x, low_);
    // These two helpers take the operand first and the value second, the reverse of the calls
    // above; swapped arguments would still compile but ask the opposite question.
    case StartsWith: return StartsWithIgnoreCase(low_, x);
    case EndsWith: return EndsWithIgnoreCase(low_, x);
    // A text of blanks alone counts as empty too, since it is trimmed first.
    case IsEmpty: return Trimmed(x).empty();
    case IsNotEmpty: return true;
    default: return false;
    }
}

bool YesNoConditionExpr::Evaluate(const FATFile& object) const
{
    // The number is read from the text, so no type check takes place. A value such as 2 meets
    // neither Yes nor No.
    const int32_t n = ptext::Atoi32(ValueTextOf(object, GetAttributeId()));
    if (IsOperator(Yes))
        return n == 1;
    if (IsOperator(No))
        return n == 0;
    return false;
}

CalendarConditionExpr::CalendarConditionExpr(ConditionFields fields, std::string_view high, std::string_view low)
    : ConditionExpr(std::move(fields))
{
    if (!high.empty()) {
        hasHigh_ = true;
        high_ = Parse(high);
    }
    low_ = Parse(low);
}

bool CalendarConditionExpr::IsTime() const
{
    return GetPropertyType() == PropertyType::Time;
}

// The largest part comes first in the number, so integer order is calendar order: 2024/03/09 gives
// 20240309, which is less than 20240310, and 09:05:00 gives 90500, less than 101500.
int32_t CalendarConditionExpr::Parse(std::string_view text) const
{
    return IsTime() ? TimeTextToInt(text) : DateTextToInt(text);
}

std::string CalendarConditionExpr::ValueText(int32_t value) const
{
    return IsTime() ? TimeIntToText(value) : DateIntToText(value);
}

bool CalendarConditionExpr::Evaluate(const FATFile& object) const
{
    const std::string text = ValueTextOf(object, GetAttributeId());
    if (text.empty())
        return IsOperator(IsEmpty);
    // For a time the last argument is false, so Equal To and Not Equal To never hold; the operator
    // table does not offer them for Time either.
    return CompareOrdered<int32_t>(GetOperator(), Parse(text), low_, high_, !IsTime());
}
