/*
 * Builds the list values out of single date values, so each element is moved to local midnight by
 * the date's own SetRawValue. A range fills the same vector with exactly two elements and inherits
 * the list's text form.
 */
#include "model/values/ListPropertyValues.h"

using platform::time::FileTime;

namespace {

OwnedPtr<PropertyValue> NewDate(const FileTime& time)
{
    OwnedPtr<PropertyValue> date = MakeOwned<PropertyValue, DatePropertyValue>();
    date->SetRawValue(&time);
    return date;
}

} // namespace

void DateListPropertyValue::SetRawValue(const void* raw)
{
    elements.clear();
    if (raw == nullptr)
        return;
    for (auto* const* p = static_cast<const FileTime* const*>(raw); *p != nullptr; ++p)
        elements.push_back(NewDate(**p));
}

std::string DateListPropertyValue::FormatText() const
{
    std::string text;
    for (const auto& element : elements) {
        if (!element)
            break; // the end of the list
        // Each date is read through a buffer of 11 characters.
        text += element->GetText().substr(0, 10);
        // The separator follows the last date too: a range over January 2024 reads "2024/01/01;
        // 2024/01/31; ".
        text += "; ";
    }
    return text;
}

const void* DateRangePropertyValue::GetRawValue() const
{
    // The dates live in separate objects, so their instants are gathered side by side here, in the
    // layout SetRawValue reads.
    rawCopy = {};
    for (std::size_t i : {firstIndex, secondIndex})
        if (i < elements.size() && elements[i])
            rawCopy[i] = static_cast<const FileTime*>(elements[i]->GetRawValue())[0];
    return rawCopy.data();
}

void DateRangePropertyValue::SetRawValue(const void* raw)
{
    const auto* dates = static_cast<const FileTime*>(raw);
    elements.clear();
    elements.resize(2);
    const FileTime none{};
    elements[firstIndex] = NewDate(dates ? dates[0] : none);
    elements[secondIndex] = NewDate(dates ? dates[1] : none);
}
