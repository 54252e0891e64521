/*
 * Turns relationship parts into lists of records and back, and works out the part names and ids
 * that go with them. Reading goes through the XML document helpers, while writing appends text
 * directly, so the same three append steps serve both the whole-part serializer and a caller that
 * writes one relationship at a time. Those steps must run as start, then the relationships, then
 * end.
 */
#include "platform/office/package/Relationships.h"

#include <algorithm>

#include "platform/box/Heartbeat.h"
#include "platform/office/package/XmlDom.h"
#include "platform/office/package/XmlText.h"

namespace platform::office::package {

std::string RelationshipsPartOf(std::string_view partName)
{
    const size_t slash = partName.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : partName.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? partName : partName.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

// Builds the name from a stack of segments: the source's folder first, then the target's own. From
// "xl/worksheets/sheet1.xml", the target "../media/a.png" pushes "xl" and "worksheets", pops
// "worksheets", and gives "xl/media/a.png". A leading slash leaves the source's folder out.
std::string ResolvePartName(std::string_view sourcePart, std::string_view target)
{
    std::vector<std::string> segments;
    std::string_view path = target;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    } else {
        const size_t slash = sourcePart.rfind('/');
        if (slash != std::string_view::npos) {
            std::string_view folder = sourcePart.substr(0, slash);
            // The last segment ends at the folder's size, which moves start one past it and ends
            // the loop.
            for (size_t start = 0; start <= folder.size();) {
                const size_t end = std::min(folder.find('/', start), folder.size());
                segments.emplace_back(folder.substr(start, end - start));
                start = end + 1;
            }
        }
    }
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." beyond the package root is dropped, so the result never climbs above it.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.emplace_back(segment);
        }
        start = end + 1;
    }
    std::string name;
    for (const auto& segment : segments)
        name += (name.empty() ? "" : "/") + segment;
    return name;
}

// Keeps the order of the part and the targets as written, unresolved. A missing attribute becomes
// an empty string, and anything but exactly "External" counts as internal.
std::vector<Relationship> ParseRelationships(std::string_view bytes, std::string_view partName)
{
    std::vector<Relationship> relationships;
    const XmlDocPtr doc = ParseXml(bytes, partName);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    for (xmlNode* node = FirstChild(root, "Relationship"); node; node = NextSibling(node, "Relationship"))
        relationships.push_back({Attribute(node, "Id"), Attribute(node, "Type"), Attribute(node, "Target"),
                                 Attribute(node, "TargetMode") == "External"});
    return relationships;
}

std::string SerializeRelationships(const std::vector<Relationship>& relationships)
{
    // Room taken at once: a sheet of many links has a relationship for each of them.
    size_t size = 256;
    // The fixed text of an external relationship takes 61 characters, so 64 covers it; escaping
    // may still lengthen the values, and the string then grows as usual.
    for (const auto& r : relationships)
        size += 64 + r.id.size() + r.type.size() + r.target.size();
    std::string out;
    out.reserve(size);
    AppendRelationshipsStart(out);
    for (const auto& r : relationships) {
        platform::box::Beat();
        AppendRelationship(out, r.id, r.type, r.target, r.external);
    }
    AppendRelationshipsEnd(out);
    return out;
}

void AppendRelationshipsStart(std::string& out)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
}

void AppendRelationship(std::string& out, std::string_view id, std::string_view type, std::string_view target,
                        bool external)
{
    out += "<Relationship Id=\"";
    AppendEscaped(out, id, false);
    out += "\" Type=\"";
    AppendEscaped(out, type, false);
    out += "\" Target=\"";
    AppendEscaped(out, target, false);
    out += '"';
    if (external)
        out += " TargetMode=\"External\"";
    out += "/>";
}

void AppendRelationshipsEnd(std::string& out)
{
    out += "</Relationships>";
}

const Relationship* FindRelationship(const std::vector<Relationship>& relationships, std::string_view type)
{
    // The tail keeps its slash, so "/styles" cannot match a type ending in "/tableStyles". The
    // type asked for must contain a slash, as substr throws when rfind finds none.
    const std::string_view tail = type.substr(type.rfind('/'));
    for (const auto& r : relationships)
        if (r.type.size() >= tail.size() && std::string_view(r.type).substr(r.type.size() - tail.size()) == tail)
            return &r;
    return nullptr;
}

std::string UnusedRelationshipId(const std::vector<Relationship>& relationships, std::string_view stem)
{
    return RelationshipIdMaker(relationships).Next(stem);
}

RelationshipIdMaker::RelationshipIdMaker(const std::vector<Relationship>& relationships) : count_(relationships.size())
{
    for (const Relationship& r : relationships)
        used_.insert(r.id);
}

// Numbering starts after the count of relationships, not after the highest number in use. With
// "rId1" and "rId3" present the count is 2: "rId3" is tried and taken, so "rId4" is returned and
// the count becomes 3. The next call tries "rId4", now in the set, and returns "rId5".
std::string RelationshipIdMaker::Next(std::string_view stem)
{
    for (size_t n = count_ + 1;; ++n) {
        std::string id = std::string(stem) + std::to_string(n);
        if (used_.insert(id).second) {
            ++count_;
            return id;
        }
    }
}

} // namespace platform::office::package
