/*
 * Builds attribute definitions from their stored fields and copies them by way of the same fields.
 * Fields and the constructor mirror each other, so a new stored field belongs in both.
 */
#include "model/attributes/AttributeDefinition.h"

#include "model/values/PropertyType.h"

uint32_t AlignmentFor(uint32_t valueType, uint32_t given)
{
    if (given != 0)
        return given;
    return valueType == PropertyType::Text ? 1 : 2;
}

AttributeDefinition::AttributeDefinition(const AttributeDefinitionFields& fields)
    : id_(fields.Id), key_(fields.Key), controlId_(fields.ControlId), category_(fields.Category),
      valueType_(fields.ValueType), alignment_(AlignmentFor(fields.ValueType, fields.Alignment)), state_(fields.State),
      columnWidth_(fields.ColumnWidth), displayName_(fields.DisplayName), savedColumnWidth_(fields.SavedColumnWidth),
      maxValueWidth_(fields.MaxValueWidth), flags_(fields.Flags)
{}

// The texts in the result are views into this object and must be used before it changes or goes.
AttributeDefinitionFields AttributeDefinition::Fields() const
{
    return {id_,    key_,         controlId_,   category_,         valueType_,         alignment_,
            state_, columnWidth_, displayName_, savedColumnWidth_, GetMaxValueWidth(), flags_};
}

OwnedPtr<AttributeDefinition> AttributeDefinition::Clone() const
{
    auto copy = MakeOwned<AttributeDefinition>(Fields());
    // The pixel width is not among the fields, so without this line a copy would fall back to 130.
    // The alignment needs no such step: it is already resolved and non-zero, and AlignmentFor
    // keeps it.
    copy->SetPixelWidth(pixelWidth_);
    return copy;
}

OwnedPtr<AttributeDefinition> CreateAttributeDefinition(const AttributeDefinitionFields& fields)
{
    return MakeOwned<AttributeDefinition>(fields);
}
