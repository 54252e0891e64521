// One attribute of a catalogue: its id, texts, type, widths and impose flags.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/base/OwnedPtr.h"

namespace AttributeFlags {
inline constexpr uint32_t Imposeable = 0x20000;
inline constexpr uint32_t ChosenForImpose = 0x40000;
} // namespace AttributeFlags

inline constexpr int32_t InitialPixelWidth = 130;

// The twelve stored fields of a definition, in their order (the pixel width always starts at 130).
struct AttributeDefinitionFields {
    int32_t Id = 0;
    std::string_view Key;
    int32_t ControlId = 0;
    uint32_t Category = 0;
    uint32_t ValueType = 0;
    uint32_t Alignment = 0; // 0 picks the type's default
    uint32_t State = 0;
    int32_t ColumnWidth = 0;
    std::string_view DisplayName;
    int32_t SavedColumnWidth = 0;
    uint32_t MaxValueWidth = 0;
    uint32_t Flags = 0;
};

// 1 (left) for Text, 2 for every other type, unless an alignment is given.
uint32_t AlignmentFor(uint32_t valueType, uint32_t given);

class AttributeDefinition : public Base {
public:
    explicit AttributeDefinition(const AttributeDefinitionFields& fields);

    virtual OwnedPtr<AttributeDefinition> Clone() const;
    // Only custom definitions have a type name and a VARTYPE.
    virtual std::string_view GetTypeName() const { return {}; }
    virtual uint16_t GetVariantType() const { return 0; }

    int32_t GetId() const { return id_; }
    const std::string& GetKey() const { return key_; }
    int32_t GetControlId() const { return controlId_; }
    uint32_t GetCategory() const { return category_; }
    uint32_t GetValueType() const { return valueType_; }
    uint32_t GetAlignment() const { return alignment_; }
    uint32_t GetState() const { return state_; }
    const std::string& GetDisplayName() const { return displayName_; }

    int32_t GetColumnWidth() const { return columnWidth_; }
    void SetColumnWidth(int32_t width) { columnWidth_ = width; }
    int32_t GetPixelWidth() const { return pixelWidth_; }
    void SetPixelWidth(int32_t width) { pixelWidth_ = width; }
    int32_t GetSavedColumnWidth() const { return savedColumnWidth_; }
    void SetSavedColumnWidth(int32_t width) { savedColumnWidth_ = width; }

    uint32_t GetMaxValueWidth() const { return maxValueWidth_.load(std::memory_order_relaxed); }
    // Raises the widest value text seen so far; it never shrinks here. Threads that build a walk's
    // attribute objects together may widen it at once: the widest of all is kept, in any order.
    void WidenMaxValueWidth(uint32_t textLength)
    {
        uint32_t widest = maxValueWidth_.load(std::memory_order_relaxed);
        while (textLength > widest
               && !maxValueWidth_.compare_exchange_weak(widest, textLength, std::memory_order_relaxed)) {
        }
    }
    void ResetMaxValueWidth(uint32_t width) { maxValueWidth_.store(width, std::memory_order_relaxed); }

    uint32_t GetFlags() const { return flags_; }
    bool IsImposeable() const { return (flags_ & AttributeFlags::Imposeable) != 0; }
    bool IsChosenForImpose() const { return (flags_ & AttributeFlags::ChosenForImpose) != 0; }
    void SetChosenForImpose(bool chosen)
    {
        flags_ = chosen ? (flags_ | AttributeFlags::ChosenForImpose) : (flags_ & ~AttributeFlags::ChosenForImpose);
    }

protected:
    AttributeDefinitionFields Fields() const;

private:
    int32_t id_;
    std::string key_;
    int32_t controlId_;
    uint32_t category_;
    uint32_t valueType_;
    uint32_t alignment_;
    uint32_t state_;
    int32_t columnWidth_;
    std::string displayName_;
    int32_t pixelWidth_ = InitialPixelWidth;
    int32_t savedColumnWidth_;
    std::atomic<uint32_t> maxValueWidth_;
    uint32_t flags_;
};

OwnedPtr<AttributeDefinition> CreateAttributeDefinition(const AttributeDefinitionFields& fields);
