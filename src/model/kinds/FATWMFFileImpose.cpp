// Writing the chosen header attributes of a media file back through its metadata editor. Only
// values the user changed are written, each in the type the file already gives the attribute.
#include "model/kinds/FATWMFFile.h"

#include <charconv>
#include <limits>

#include "model/access/MediaAttributeText.h"
#include "model/kinds/ImposeRefusals.h"
#include "platform/media/MediaError.h"
#include "platform/media/MetadataEditor.h"
#include "shared/base/TextUtilities.h"

namespace {

namespace media = platform::media;

template <class T>
std::optional<T> Parsed(std::string_view text)
{
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<bool> ParsedFlag(std::string_view text)
{
    if (EqualsIgnoreCase(text, "True") || EqualsIgnoreCase(text, "Yes") || text == "1")
        return true;
    if (EqualsIgnoreCase(text, "False") || EqualsIgnoreCase(text, "No") || text == "0")
        return false;
    return std::nullopt;
}

// The text as a value of the attribute's type; nothing when it is no such value (binary and GUID
// attributes are never written from a text).
std::optional<media::AttributeValue> ValueOfType(media::AttributeType type, std::string_view text)
{
    switch (type) {
    case media::AttributeType::String: return media::AttributeValue(std::string(text));
    case media::AttributeType::Dword:
        if (const auto n = Parsed<uint32_t>(text))
            return media::AttributeValue(*n);
        if (const auto n = Parsed<int32_t>(text))
            return media::AttributeValue(static_cast<uint32_t>(*n));
        return std::nullopt;
    case media::AttributeType::Word:
        if (const auto n = Parsed<uint16_t>(text))
            return media::AttributeValue(*n);
        return std::nullopt;
    case media::AttributeType::Qword:
        if (const auto n = Parsed<uint64_t>(text))
            return media::AttributeValue(*n);
        return std::nullopt;
    case media::AttributeType::Bool:
        if (const auto flag = ParsedFlag(text))
            return media::AttributeValue(*flag);
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::string Failure(std::string_view name, std::string_view reason)
{
    return "Impose Failed. Unable to write the media attribute " + std::string(name) + ": " + std::string(reason);
}

} // namespace

std::optional<std::vector<uint16_t>> FATWMFFile::FindMediaAttribute(std::string_view path, std::string_view name)
{
    media::MetadataEditor editor;
    try {
        editor.Open(path);
    } catch (const media::MediaError&) {
        return std::nullopt;
    }
    const std::string runtimeName = MediaRuntimeName(name);
    std::vector<uint16_t> indices;
    for (uint16_t index = 0; index < editor.GetAttributeCount(); ++index)
        if (EqualsIgnoreCase(editor.GetAttributeByIndex(index).name, runtimeName))
            indices.push_back(index);
    editor.Close();
    return indices;
}

// The held text of a chosen id when it differs from the text read from the file (a value that was
// never read, as in an import, always differs).
std::optional<std::string> FATWMFFile::ChangedText(int32_t id) const
{
    const PropertyValue* value = GetValue(id);
    if (!value)
        return std::nullopt;
    std::string text = value->GetText();
    if (const SharedText* read = readTexts_.Find(id); read && read->Equals(text))
        return std::nullopt;
    return text;
}

bool FATWMFFile::Impose(const ImposeChoices& choices)
{
    bool allWritten = true;
    for (int32_t id = FirstMediaId; id <= LastMediaId; ++id) {
        AttributeDefinition* definition = FindDefinition(id);
        if (!definition || !definition->IsChosenForImpose())
            continue;
        const std::optional<std::string> text = ChangedText(id);
        if (!text)
            continue;
        // A display form only shows a value: it never reaches the file. A user who edited one
        // hears of it; an imported copy of one is simply no value.
        if (IsMediaDisplayPlaceholder(*text)) {
            if (readTexts_.Find(id)) {
                LogImposeError(
                    Failure(definition->GetKey(), "\"" + *text + "\" only shows a value and is not written"));
                allWritten = false;
            }
            continue;
        }
        allWritten = ImposeMediaAttribute(*definition, *text) && allWritten;
    }
    return FATSimpleFile::Impose(choices) && allWritten;
}

bool FATWMFFile::ImposeMediaAttribute(AttributeDefinition& definition, const std::string& text)
{
    const std::string path(GetTextValue(FILE_LOCATION));
    const std::optional<std::vector<uint16_t>> indices = FindMediaAttribute(path, definition.GetKey());
    if (!indices) {
        LogImposeError(Failure(definition.GetKey(), "the file cannot be opened as a media file"));
        return false;
    }
    readingPath_ = path;
    const bool written = indices->empty() ? AddMediaAttribute(MediaRuntimeName(definition.GetKey()), text)
                                          : ModifyMediaAttribute(*indices, text);
    std::string().swap(readingPath_); // the path's memory goes with it
    if (written)
        readTexts_.Set(definition.GetId(), text, GetValue(definition.GetId()));
    return written;
}

// Every attribute of the name is changed, so a file holding it twice shows one value.
bool FATWMFFile::ModifyMediaAttribute(const std::vector<uint16_t>& indices, std::string_view text)
{
    media::MetadataEditor editor;
    std::string name;
    try {
        editor.Open(readingPath_);
        for (uint16_t index : indices) {
            const media::Attribute& attribute = editor.GetAttributeByIndex(index);
            name = attribute.name;
            const std::optional<media::AttributeValue> value = ValueOfType(attribute.Type(), text);
            if (!value) {
                LogImposeError(Failure(name, "the value \"" + std::string(text) + "\" does not fit its type"));
                return false;
            }
            editor.ModifyAttribute(index, *value);
        }
        return Flushed(editor, name);
    } catch (const media::MediaError& failure) {
        LogImposeError(Failure(name, failure.what()));
        return false;
    }
}

// A file the editor refused to write is as it was: the run's box tells which and why.
bool FATWMFFile::Flushed(media::MetadataEditor& editor, std::string_view name)
{
    try {
        editor.Flush();
        return true;
    } catch (const media::MediaError& failure) {
        LogImposeError(Failure(name, failure.what()));
        NoteImposeRefusal(failure.what());
        return false;
    }
}

bool FATWMFFile::AddMediaAttribute(std::string_view name, std::string_view text)
{
    media::MetadataEditor editor;
    try {
        editor.Open(readingPath_);
        editor.AddAttribute(name, std::string(text));
        return Flushed(editor, name);
    } catch (const media::MediaError& failure) {
        LogImposeError(Failure(name, failure.what()));
        return false;
    }
}
