// Small helpers of the model tests: a counted template and values stored by type.
#pragma once

#include <cstdint>
#include <string>

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "shared/base/RefCounted.h"

inline CountedRef<AttributeTemplate> NewTemplate()
{
    return CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
}

inline bool StoreText(FATFile& file, int32_t id, const std::string& text)
{
    // SetAttribute takes an untyped pointer, so the caller must pick the helper that matches the
    // value type of the id.
    return file.SetAttribute(id, text.c_str(), false);
}

inline bool StoreInt(FATFile& file, int32_t id, int32_t value)
{
    return file.SetAttribute(id, &value, false);
}

inline bool StoreInt64(FATFile& file, int32_t id, int64_t value)
{
    return file.SetAttribute(id, &value, false);
}

inline bool StoreYesNo(FATFile& file, int32_t id, bool value)
{
    // The address of a whole byte is passed, so the stored value is exactly 0 or 1.
    const uint8_t byte = value ? 1 : 0;
    return file.SetAttribute(id, &byte, false);
}

// Needs an id that already holds a value, since the result of GetValue is dereferenced unchecked.
// T must be the stored type, because the cast from the raw pointer can't verify it.
template <class T>
T RawOf(const FATFile& file, int32_t id)
{
    return *static_cast<const T*>(file.GetValue(id)->GetRawValue());
}

#include <initializer_list>
#include <map>

// An attribute kind holding exactly the ids it is given, besides the internal ones.
class TestAttributes : public FATFile {
public:
    TestAttributes(AttributeTemplate* catalogue, std::initializer_list<int32_t> ids, int32_t kind = 1)
        : FATFile(catalogue, KindSettings{}, 0, 0), kind_(kind)
    {
        // Indexing the map creates an empty slot, which makes Has true for the id before it has a
        // value.
        for (int32_t id : ids)
            own_[id];
    }
    TestAttributes(const TestAttributes& source) : FATFile(source), kind_(source.kind_)
    {
        // Each value is copied into a new slot. Ids with empty slots are entered too, so Has
        // answers the same for the clone.
        for (const auto& [id, slot] : source.own_)
            own_[id] = PropertyValue::Copy(slot.Get());
    }
    OwnedPtr<FATFile> Clone() const override { return OwnedPtr<FATFile>(new TestAttributes(*this)); }
    int32_t GetKind() const override { return kind_; }
    bool Has(int32_t id) const override { return own_.count(id) != 0 || FATFile::Has(id); }
    bool CanHold(int32_t id) const override { return Has(id); }
    ValueSlot& GetSlot(int32_t id) override
    {
        // Own ids win over those of the base class. References stay valid because a map doesn't
        // move its nodes.
        auto found = own_.find(id);
        return found != own_.end() ? found->second : FATFile::GetSlot(id);
    }

private:
    int32_t kind_;
    std::map<int32_t, ValueSlot> own_;
};
