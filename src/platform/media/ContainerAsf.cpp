// ASF files (wma, wmv, asf): the tags through TagLib, the header facts through our own reader.
#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include <taglib/asffile.h>
#include <taglib/asftag.h>

#include "platform/media/AsfHeader.h"
#include "platform/media/Container.h"
#include "platform/media/HeaderFacts.h"
#include "platform/media/MediaError.h"
#include "platform/media/TagText.h"

namespace platform::media::detail {

namespace {

// The fixed fields of the content description, by the names players give them.
enum class Field { Title, Author, Copyright, Description, Rating };
// Names are matched exactly, case included, and StoredEntries lists the fields in this order.
constexpr std::array<std::pair<const char*, Field>, 5> Fields{{
    {"Title", Field::Title},
    {"Author", Field::Author},
    {"Copyright", Field::Copyright},
    {"Description", Field::Description},
    {"Rating", Field::Rating},
}};

// The result points into the constant table, so it stays valid; null means that the name is no
// fixed field.
const Field* FieldNamed(const std::string& name)
{
    const auto it = std::find_if(Fields.begin(), Fields.end(), [&](const auto& f) { return name == f.first; });
    return it == Fields.end() ? nullptr : &it->second;
}

// TagLib calls the author "artist" and the description "comment". SetField must pair them the same
// way, or an edit would land in another field than the one it was read from.
TagLib::String FieldText(const TagLib::ASF::Tag& tag, Field field)
{
    switch (field) {
    case Field::Title: return tag.title();
    case Field::Author: return tag.artist();
    case Field::Copyright: return tag.copyright();
    case Field::Description: return tag.comment();
    case Field::Rating: return tag.rating();
    }
    return {};
}

void SetField(TagLib::ASF::Tag& tag, Field field, const TagLib::String& text)
{
    switch (field) {
    case Field::Title: tag.setTitle(text); break;
    case Field::Author: tag.setArtist(text); break;
    case Field::Copyright: tag.setCopyright(text); break;
    case Field::Description: tag.setComment(text); break;
    case Field::Rating: tag.setRating(text); break;
    }
}

// Each stored type maps to its own alternative, because AttributeType is read from the variant's
// index: a WORD widened to uint32_t here would be shown, and written back, as a DWORD.
AttributeValue ValueOf(const TagLib::ASF::Attribute& attribute)
{
    using A = TagLib::ASF::Attribute;
    switch (attribute.type()) {
    case A::UnicodeType: return ToUtf8(attribute.toString());
    case A::BoolType: return attribute.toBool() != 0;
    case A::DWordType: return static_cast<uint32_t>(attribute.toUInt());
    case A::QWordType: return static_cast<uint64_t>(attribute.toULongLong());
    case A::WordType: return static_cast<uint16_t>(attribute.toUShort());
    case A::GuidType: {
        const TagLib::ByteVector bytes = attribute.toByteVector();
        // A GUID of any other length cannot fill the 16 bytes, so it leaves the switch and is
        // handed out as binary below.
        if (bytes.size() == 16) {
            Guid guid;
            std::copy(bytes.begin(), bytes.end(), guid.bytes.begin());
            return guid;
        }
        break;
    }
    case A::BytesType: break;
    }
    const TagLib::ByteVector bytes = attribute.toByteVector();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The way back from ValueOf, for every type but GUID, which throws.
TagLib::ASF::Attribute AttributeFor(const AttributeValue& value, int language)
{
    TagLib::ASF::Attribute attribute = std::visit(
        [](const auto& v) -> TagLib::ASF::Attribute {
            using T = std::decay_t<decltype(v)>;
            // The C++ type picks the TagLib constructor, and that constructor fixes the stored
            // type, hence the exact casts: unsigned short gives a WORD, unsigned int a DWORD,
            // unsigned long long a QWORD.
            if constexpr (std::is_same_v<T, std::string>)
                return TagLib::ASF::Attribute(FromUtf8(v));
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
                return TagLib::ASF::Attribute(
                    TagLib::ByteVector(reinterpret_cast<const char*>(v.data()), static_cast<unsigned>(v.size())));
            else if constexpr (std::is_same_v<T, bool>)
                return TagLib::ASF::Attribute(v);
            else if constexpr (std::is_same_v<T, uint32_t>)
                return TagLib::ASF::Attribute(static_cast<unsigned int>(v));
            else if constexpr (std::is_same_v<T, uint64_t>)
                return TagLib::ASF::Attribute(static_cast<unsigned long long>(v));
            else if constexpr (std::is_same_v<T, uint16_t>)
                return TagLib::ASF::Attribute(static_cast<unsigned short>(v));
            else
                throw MediaError("GUID values cannot be written");
        },
        value);
    // The constructors take only the value, so the language is set afterwards. The stream stays at
    // TagLib's default of 0, which stands for the whole file.
    attribute.setLanguage(language);
    return attribute;
}

// Keeps TagLib's file open for as long as the object lives. The constructor throws when there is
// no tag, so Tag() can dereference without a check; the reference it returns belongs to the file
// and must not outlive this object. The false passed to TagLib skips its audio properties, since
// the header facts come from ReadAsfFile.
class OpenedAsf {
public:
    explicit OpenedAsf(const std::string& path) : file_(path.c_str(), false)
    {
        if (!file_.isValid() || !file_.tag())
            throw MediaError("Not a readable ASF file: " + path);
    }
    TagLib::ASF::File& File() { return file_; }
    TagLib::ASF::Tag& Tag() { return *file_.tag(); }

private:
    TagLib::ASF::File file_;
};

std::vector<Entry> StoredEntries(TagLib::ASF::Tag& tag)
{
    std::vector<Entry> entries;
    for (const auto& [name, field] : Fields) {
        const TagLib::String text = FieldText(tag, field);
        // An empty field counts as absent and gives no entry, which matches SaveTags, where a new
        // entry of that name may fill it.
        if (!text.isEmpty())
            entries.push_back(Entry{Attribute{name, 0, ToUtf8(text), false}, -1, true, false});
    }
    for (const auto& [name, list] : tag.attributeListMap()) {
        int position = 0;
        for (const TagLib::ASF::Attribute& attribute : list) {
            // Attributes of single streams are not the file's own.
            if (attribute.stream() == 0)
                entries.push_back(Entry{
                    Attribute{ToUtf8(name), static_cast<uint16_t>(attribute.language()), ValueOf(attribute), false},
                    position, false, false});
            // Counted for the skipped attributes too, because RewriteList uses the position as an
            // index into the full list. With one stream attribute followed by two of the file, the
            // entries get positions 1 and 2.
            ++position;
        }
    }
    return entries;
}

// Holds no state: each method opens the file by its path. What links Read to Write is in the
// entries, where contentField tells a fixed field from a listed attribute and position is the
// index in the list of that name. Write therefore needs a copy of the very file the entries were
// read from.
class AsfContainer : public Container {
public:
    std::vector<Entry> Read(const std::string& path) const override
    {
        const AsfHeader header = ReadAsfFile(path); // refuses a damaged header before TagLib sees it
        OpenedAsf asf(path);
        std::vector<Entry> stored = StoredEntries(asf.Tag());
        std::set<std::string> names;
        for (const Entry& e : stored)
            names.insert(e.attribute.name);
        // With the error code, a failing size query does not throw; the facts are then built with
        // size 0.
        std::error_code ec;
        const uint64_t size = std::filesystem::file_size(path, ec);
        std::vector<Entry> entries;
        for (Attribute& fact : AsfHeaderFacts(header, ec ? 0 : size, names.count("WM/Picture") != 0)) {
            if (!names.count(fact.name)) // a stored attribute of the same name wins
                entries.push_back(Entry{std::move(fact), -1, false, false});
        }
        entries.insert(entries.end(), std::make_move_iterator(stored.begin()), std::make_move_iterator(stored.end()));
        return entries;
    }

    AttributeValue Accept(const Entry& entry, AttributeValue value) const override
    {
        if (entry.attribute.readOnly)
            throw MediaError("The attribute " + entry.attribute.name + " cannot be changed");
        // A new entry (position -1) named like a fixed field may end up in that field, where
        // SaveTags takes its value as a string. A listed attribute that merely shares the name has
        // a position of 0 or more and may hold other types.
        const bool field = entry.contentField || (entry.position < 0 && FieldNamed(entry.attribute.name));
        if (field && TypeOf(value) != AttributeType::String)
            throw MediaError("The attribute " + entry.attribute.name + " holds text only");
        if (TypeOf(value) == AttributeType::Guid)
            throw MediaError("GUID values cannot be written");
        return value;
    }

    void Write(const std::string& path, const std::vector<Entry>& entries) const override
    {
        // Must be asked before SaveTags changes the file; DropEmptyContentFields needs the state
        // from before the save. The size is updated last, once the other steps have finished with
        // the file.
        const std::array<bool, ContentFieldCount> absent = AbsentContentFields(path);
        SaveTags(path, entries);
        DropEmptyContentFields(path, absent);
        UpdateAsfFileSize(path); // TagLib leaves the old size in the file properties
    }

private:
    // TagLib's file is closed on return, so that all it wrote is in the file.
    static void SaveTags(const std::string& path, const std::vector<Entry>& entries)
    {
        OpenedAsf asf(path);
        TagLib::ASF::Tag& tag = asf.Tag();
        // A set, so that a name with several changed entries has its list rewritten once.
        std::set<std::string> listedNames;
        for (const Entry& e : entries) {
            if (!e.changed)
                continue;
            const Field* field = FieldNamed(e.attribute.name);
            // An entry with contentField set got its name from Fields, so `field` is not null
            // there. A new "Title" goes into the fixed field while that is empty; if the file
            // already has a title, it joins the listed attributes and the title stays.
            if (e.contentField || (e.position < 0 && field && FieldText(tag, *field).isEmpty()))
                SetField(tag, *field, FromUtf8(std::get<std::string>(e.attribute.value)));
            else
                listedNames.insert(e.attribute.name);
        }
        for (const std::string& name : listedNames)
            RewriteList(tag, name, entries);
        if (!asf.File().save())
            throw MediaError("Cannot write the ASF tags of " + path);
    }

    // The attributes of one name, the changed ones replaced in place and the new ones appended;
    // those of single streams are kept as they were.
    static void RewriteList(TagLib::ASF::Tag& tag, const std::string& name, const std::vector<Entry>& entries)
    {
        const TagLib::String key = FromUtf8(name);
        // This is a copy, so nothing reaches the tag until setAttribute below. Unchanged
        // attributes, stored GUIDs among them, stay in it as TagLib read them and never pass
        // through AttributeFor.
        TagLib::ASF::AttributeList list = tag.attribute(key);
        for (const Entry& e : entries) {
            if (!e.changed || e.contentField || e.attribute.name != name)
                continue;
            TagLib::ASF::Attribute attribute = AttributeFor(e.attribute.value, e.attribute.language);
            // Replacing shifts nothing and new attributes go to the end, so the positions from
            // Read stay right throughout the loop. In a list of two, a change at position 1
            // overwrites the second, and a new entry becomes the third.
            if (e.position >= 0 && static_cast<unsigned>(e.position) < list.size())
                list[static_cast<unsigned>(e.position)] = attribute;
            else
                list.append(attribute);
        }
        tag.setAttribute(key, list);
    }
};

} // namespace

std::unique_ptr<Container> MakeAsfContainer()
{
    return std::make_unique<AsfContainer>();
}

} // namespace platform::media::detail
