// Creating, formatting and comparing property values: one value per attribute of every file, so
// these run hundreds of times per inspected file.
#include "model/values/PropertyValue.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

// Creation, setting, formatting and the value's destruction at the end of each round all fall
// inside the loop, so the time covers a value's whole life.
void CreateAndFormatInt64(benchmark::State& state)
{
    std::int64_t size = 123456789;
    for (auto _ : state) {
        OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Int64);
        value->SetRawValue(&size);
        benchmark::DoNotOptimize(value->GetText());
        // Gives each round a different number, 123456789 and then 123456790, so no text is asked
        // for twice.
        ++size;
    }
}
BENCHMARK(CreateAndFormatInt64);

// The value is made and set before the loop, leaving only the formatting into the caller's buffer
// in the time.
void FormatDateIntoBuffer(benchmark::State& state)
{
    const platform::time::FileTime time{133'000'000'000'000'000};
    OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Date);
    value->SetRawValue(&time);
    std::array<char, 32> buffer{};
    for (auto _ : state) {
        // Set afresh each round, so a call that changed it could not shorten the room offered to
        // the next.
        std::size_t length = buffer.size();
        benchmark::DoNotOptimize(value->GetText(buffer, length));
    }
}
BENCHMARK(FormatDateIntoBuffer);

void CompareTexts(benchmark::State& state)
{
    // The texts differ only in case: an exact comparison would stop at the second character, while
    // one ignoring case must read all 25.
    const auto a = PropertyValue::IsConvertible(PropertyType::Text, "Quarterly Report 2005.doc");
    const auto b = PropertyValue::IsConvertible(PropertyType::Text, "QUARTERLY REPORT 2005.DOC");
    OwnedPtr<PropertyValue> x = PropertyValue::Create(PropertyType::Text);
    OwnedPtr<PropertyValue> y = PropertyValue::Create(PropertyType::Text);
    x->SetRawValue(a->Pointer());
    y->SetRawValue(b->Pointer());
    for (auto _ : state)
        benchmark::DoNotOptimize(x->IsLess(*y));
}
BENCHMARK(CompareTexts);

// One iteration parses both texts, a whole number too large for 32 bits and a fraction, so the
// reported time is their sum.
void ParseNumbers(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(PropertyValue::IsConvertible(PropertyType::Number, "99999999999"));
        benchmark::DoNotOptimize(PropertyValue::IsConvertible(PropertyType::Number, "1.5"));
    }
}
BENCHMARK(ParseNumbers);

} // namespace
