// Reading the header attributes of a media file into the catalogue's media ids and, for names
// the catalogue does not know yet, into new custom attributes.
#include "model/kinds/FATWMFFile.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

#include "model/attributes/CustomAttributeDefinition.h"
#include "model/digests/FileReadAhead.h"
#include "model/kinds/MadeAhead.h"
#include "model/access/MediaAttributeText.h"
#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/media/MediaError.h"
#include "platform/media/MetadataEditor.h"

namespace {

namespace media = platform::media;

constexpr uint16_t VtI2 = 2, VtI4 = 3, VtBool = 11, VtI8 = 20, VtLpstr = 30;

std::optional<int64_t> ParsedNumber(std::string_view text)
{
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return number;
}

// The number a value gives a number attribute: its own for the number types and BOOL, the
// leading decimal number of a STRING.
std::optional<int64_t> NumberOf(const media::Attribute& attribute, const MediaAttributeReading& reading)
{
    if (const auto* text = std::get_if<std::string>(&attribute.value))
        return ParsedNumber(*text);
    if (attribute.Type() == media::AttributeType::Binary)
        return std::nullopt;
    return reading.Number;
}

// The text a value gives a Text attribute: the display text, except that a number read into a
// text attribute (a DWORD track number) is kept as its plain decimal form.
std::string TextOf(const media::Attribute& attribute, const MediaAttributeReading& reading)
{
    switch (attribute.Type()) {
    case media::AttributeType::Dword:
    case media::AttributeType::Word: return std::to_string(reading.Number);
    case media::AttributeType::Qword: return std::to_string(std::get<uint64_t>(attribute.value));
    default: return reading.Text;
    }
}

} // namespace

bool FATWMFFile::ReadMediaAttributes()
{
    media::MetadataEditor editor;
    // Files read ahead of the walk are judged by the bytes already read: a text named .mp3 costs
    // no open here.
    const FileReadAhead* ahead = FileReadAheadOf(readingPath_);
    const media::KnownStart start = ahead ? media::KnownStart{ahead->leading, ahead->wholeFile} : media::KnownStart{};
    try {
        if (!editor.OpenIfMedia(readingPath_, start))
            return false;
    } catch (const media::MediaError&) {
        return false;
    }
    attributeCount_ = editor.GetAttributeCount();
    // Ahead of the walk the catalogue is left to the walk's own thread: the attributes are kept
    // for it as read.
    if (MadeAhead* made = MadeAhead::Current()) {
        std::vector<media::Attribute> attributes;
        attributes.reserve(attributeCount_);
        for (uint16_t index = 0; index < attributeCount_; ++index)
            attributes.push_back(editor.GetAttributeByIndex(index));
        editor.Close();
        made->Defer([this, held = std::move(attributes)] {
            for (const media::Attribute& attribute : held)
                ProcessMediaAttribute(attribute);
        });
        return true;
    }
    for (uint16_t index = 0; index < attributeCount_; ++index)
        ProcessMediaAttribute(editor.GetAttributeByIndex(index));
    editor.Close();
    return true;
}

void FATWMFFile::ProcessMediaAttribute(const media::Attribute& attribute)
{
    const std::string name = MediaDisplayName(attribute.name);
    AttributeTemplate* catalogue = GetTemplate();
    if (!catalogue)
        return;
    if (AttributeTemplateNode* found = catalogue->FindByDisplayName(name))
        StoreKnown(found->GetDefinition(), attribute);
    else
        StoreCustom(name, attribute);
}

void FATWMFFile::StoreKnown(AttributeDefinition& definition, const media::Attribute& attribute)
{
    const MediaAttributeReading reading = ReadMediaValue(attribute.value);
    if (reading.CatalogueType == 0) {
        std::fputs("\nUnhandled Type in Media-Type Inspection", stdout);
        return;
    }
    const int32_t id = definition.GetId();
    // A custom name an earlier file added: this object needs its custom slots too.
    if (id >= GetTemplate()->GetCustomBase())
        EnsureCustomStorage();
    if (!Has(id))
        return;
    switch (definition.GetValueType()) {
    case PropertyType::Int: {
        // A number the 32-bit attribute cannot hold is left out rather than shown cut.
        const auto number = NumberOf(attribute, reading);
        if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
            return;
        const auto value = static_cast<int32_t>(*number);
        StoreValue(id, &value);
        break;
    }
    case PropertyType::Int64: {
        if (const auto number = NumberOf(attribute, reading))
            StoreValue(id, &*number);
        break;
    }
    case PropertyType::Number: {
        if (const auto number = NumberOf(attribute, reading)) {
            const TaggedNumber value = TaggedNumber::FromInt64(*number);
            StoreValue(id, &value);
        }
        break;
    }
    case PropertyType::YesNo: {
        const uint8_t flag = reading.Number != 0 ? 1 : 0;
        StoreValue(id, &flag);
        break;
    }
    case PropertyType::Text: {
        const std::string text = TextOf(attribute, reading);
        StoreValue(id, text.c_str());
        break;
    }
    default: return;
    }
    RememberRead(id);
}

void FATWMFFile::EnsureCustomStorage()
{
    if (hasCustom_)
        return;
    customCount_ = CustomSlotCount;
    custom_ = SlotRun(static_cast<std::size_t>(CustomSlotCount));
    hasCustom_ = true;
}

void FATWMFFile::StoreCustom(std::string_view name, const media::Attribute& attribute)
{
    EnsureCustomStorage();
    AttributeTemplate* catalogue = GetTemplate();
    const MediaAttributeReading reading = ReadMediaValue(attribute.value);
    const int32_t id = catalogue->Add(CreateCustomAttributeDefinition(
        name, reading.CustomVarType, CustomTypeMode::FromVarType, catalogue->GetCount()));
    if (id < 0 || !Has(id))
        return;
    switch (reading.CustomVarType) {
    case VtI2:
    case VtI4: {
        const TaggedNumber value = TaggedNumber::FromUInt32(static_cast<uint32_t>(reading.Number));
        StoreValue(id, &value);
        break;
    }
    case VtI8: {
        const TaggedNumber value = TaggedNumber::FromInt64(reading.Number);
        StoreValue(id, &value);
        break;
    }
    case VtBool: {
        const uint8_t flag = reading.Number != 0 ? 1 : 0;
        StoreValue(id, &flag);
        break;
    }
    case VtLpstr: StoreValue(id, reading.Text.c_str()); break;
    default: return; // a GUID stores nothing
    }
    RememberRead(id);
}

void FATWMFFile::RememberRead(int32_t id)
{
    if (const PropertyValue* value = GetValue(id))
        readTexts_.Set(id, value->GetText(), value);
}
