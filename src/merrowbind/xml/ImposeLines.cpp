#include "merrowbind/xml/ImposeLines.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FileUrl.h"
#include "merrowbind/xml/ImposeTextFiles.h"
#include "merrowbind/xml/ModuleConvention.h"

#include "platform/fso/TextStream.h"
#include "platform/text/AsciiCase.h"
#include "platform/xml/ElementStream.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XmlNames.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace merrowbind::xml {

using platform::text::EqualsIgnoreAsciiCase;
using platform::xml::StreamAttribute;

namespace {

constexpr std::array<std::string_view, 6> PropertyNames = {"ATTPROPWIDTH", "ATTPROPTYPE",   "CUSTPROPWIDTH",
                                                           "CUSTPROPTYPE", "CUSTPROPPRINT", "CUSTPROPXML"};

void AddField(std::string& line, std::string_view field)
{
    if (!line.empty())
        line += '\t';
    line += '"';
    line += field;
    line += '"';
}

// The location as the file system's bytes: the document shows a byte that is no UTF-8 as
// U+FFFD, while the element's link (F_L_ORG) keeps it percent-encoded.
std::string LocationField(std::string_view shown, std::string_view linkFolder,
                          const std::function<std::optional<std::string>()>& link)
{
    if (shown.find("\xEF\xBF\xBD") == std::string_view::npos) // no U+FFFD: the bytes as they are
        return ImposeFieldText(shown);
    const auto linked = link();
    const auto path = linked ? LinkedPath(*linked, linkFolder) : std::nullopt;
    return ImposeFieldText(path && platform::xml::XmlSafeText(*path) == shown ? *path : shown);
}

// An element's name without its prefix, as the loaded tree names it.
std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The value of each name as the loaded tree's lookup gives it: the first attribute in no
// namespace of exactly that name.
void ValuesOf(std::span<const StreamAttribute> attributes, std::span<const std::string> names,
              std::vector<std::optional<std::string_view>>& values)
{
    values.assign(names.size(), std::nullopt);
    size_t next = 0;
    for (const StreamAttribute& a : attributes) {
        if (!a.prefix.empty())
            continue;
        size_t found = next < names.size() && names[next] == a.name ? next : names.size();
        for (size_t i = 0; found == names.size() && i < names.size(); ++i)
            if (names[i] == a.name)
                found = i;
        if (found == names.size() || values[found])
            continue;
        values[found] = a.value;
        next = found + 1;
    }
    // A name asked twice (a chosen Index Tag column and the index tag), or one the pass missed, is
    // looked up on its own.
    for (size_t i = 0; i < names.size(); ++i)
        for (auto a = attributes.begin(); !values[i] && a != attributes.end(); ++a)
            if (a->prefix.empty() && a->name == names[i])
                values[i] = a->value;
}

// The line of a streamed element; `values` is the space its values are looked up in.
std::string StreamedLineText(const ImposeLineShape& shape, std::span<const StreamAttribute> attributes,
                             std::vector<std::optional<std::string_view>>& values)
{
    ValuesOf(attributes, shape.names, values);
    const auto link = [attributes]() -> std::optional<std::string> {
        for (const StreamAttribute& a : attributes)
            if (a.prefix.empty() && a.name == "F_L_ORG")
                return std::string(a.value);
        return std::nullopt;
    };
    return ImposeLineText(shape, values, link);
}

// The walk of one Inspection over the streamed elements; the first failure ends the lines as the
// tree walk's throw does (nothing may be thrown through the parser).
class LineWriter : public platform::xml::ElementHandler {
public:
    LineWriter(size_t inspection, const ImposeLineShape& shape, platform::fso::TextWriter& dataFile)
        : inspection_(inspection), shape_(shape), dataFile_(dataFile)
    {}

    void Start(std::string_view name, std::span<const StreamAttribute> attributes) override
    {
        switch (position_.Enter(name, failure_ != nullptr)) {
        case ImposeStreamPosition::Element::Passed: return;
        case ImposeStreamPosition::Element::Inspection:
            if (position_.Inside() && seen_++ != inspection_)
                position_.PassOverInspection();
            return;
        case ImposeStreamPosition::Element::Line: try { Write(attributes);
            } catch (...) {
                failure_ = std::current_exception();
            }
        }
    }
    void End() override { position_.Leave(); }
    const std::exception_ptr& Failure() const { return failure_; }

private:
    void Write(std::span<const StreamAttribute> attributes)
    {
        dataFile_.WriteLine(StreamedLineText(shape_, attributes, values_));
    }

    size_t inspection_;
    const ImposeLineShape& shape_;
    platform::fso::TextWriter& dataFile_;
    ImposeStreamPosition position_;
    size_t seen_ = 0;
    std::vector<std::optional<std::string_view>> values_;
    std::exception_ptr failure_;
};

} // namespace

bool IsImposePropertyName(std::string_view name)
{
    for (const std::string_view property : PropertyNames)
        if (EqualsIgnoreAsciiCase(name, property))
            return true;
    return false;
}

namespace {

bool NameIs(const SpareList& list, int32_t at, std::string_view upper)
{
    return at >= 0 && at <= list.UpperBound() && ToUpperAscii(TrimValue(list[at])) == upper;
}

// The index tag's attribute when a chosen column holds it: the field the master names INDEX_TAG,
// else the master's name for it (none: the lines find no value and fail as for a missing one).
std::string IndexTagAmongFields(const ExportToXMLState& s, int32_t lastField)
{
    for (int32_t i = 2; i <= lastField; ++i)
        if (NameIs(s.ListKeys, i, "INDEX_TAG"))
            return TrimValue(s.ListXmlNames[i]);
    for (int32_t j = 0; j < s.MasterKeys.UpperBound(); ++j)
        if (ToUpperAscii(TrimValue(s.MasterKeys[j])) == "INDEX_TAG")
            return TrimValue(s.MasterXmlNames[j]);
    return {};
}

} // namespace

ImposeNameLayout CurrentImposeNameLayout()
{
    ExportToXMLState& s = State();
    const int32_t u = s.ListXmlNames.UpperBound();
    // The list ends with ED twice (its spare entry repeats the last name).
    const bool indexAmongFields = NameIs(s.ListXmlNames, u - 2, "F_L_ORG") && NameIs(s.ListXmlNames, u - 1, "ED");
    const int32_t shift = indexAmongFields ? 1 : 0;
    ImposeNameLayout layout;
    layout.lastField = u - 8 + shift;
    layout.lastHelper = u - 4 + shift;
    if (layout.lastHelper >= 0 && ToUpperAscii(s.ListXmlNames[layout.lastHelper]) == "TREE_PATH")
        --layout.lastHelper;
    layout.indexName =
        indexAmongFields ? IndexTagAmongFields(s, layout.lastField) : TrimValue(s.ListXmlNames[layout.lastHelper + 2]);
    return layout;
}

ImposeLineShape CurrentImposeLineShape(int32_t inspectionId, std::string linkFolder)
{
    ExportToXMLState& s = State();
    const ImposeNameLayout layout = CurrentImposeNameLayout();
    const int32_t m = layout.lastHelper;
    ImposeLineShape shape;
    shape.inspectionId = inspectionId;
    shape.linkFolder = std::move(linkFolder);
    shape.names = {"O_T_H", layout.indexName};
    shape.location.assign(2, false);
    for (int32_t i = 2; i <= m; ++i) {
        std::string name = TrimValue(s.ListXmlNames[i]);
        const std::string upper = ToUpperAscii(name);
        if (upper == "O_T_H")
            continue;
        shape.names.push_back(std::move(name));
        shape.location.push_back(upper == "F_L_H");
    }
    shape.names.emplace_back("ED");
    shape.location.push_back(false);
    return shape;
}

std::string ImposeLineText(const ImposeLineShape& shape, std::span<const std::optional<std::string_view>> values,
                           const std::function<std::optional<std::string>()>& link)
{
    std::string line;
    for (size_t i = 0; i < shape.names.size(); ++i) {
        if (!values[i])
            throw RunTimeError(ErrInvalidUseOfNull);
        AddField(line,
                 shape.location[i] ? LocationField(*values[i], shape.linkFolder, link) : ImposeFieldText(*values[i]));
        if (i == 0)
            AddField(line, std::to_string(shape.inspectionId));
    }
    return line;
}

void StreamImposeLines(std::string_view path, size_t inspection, const ImposeLineShape& shape,
                       platform::fso::TextWriter& dataFile)
{
    LineWriter writer(inspection, shape, dataFile);
    platform::xml::ParseError error;
    const bool read = platform::xml::StreamElements(path, writer, error);
    if (writer.Failure())
        std::rethrow_exception(writer.Failure());
    if (!read)
        throw platform::xml::XmlError(error.reason, error.errorCode);
}

ImposeStreamPosition::Element ImposeStreamPosition::Enter(std::string_view name, bool ended)
{
    ++depth_;
    if (passedFrom_ != 0 || ended)
        return Element::Passed;
    if (depth_ == 2) {
        inside_ = EqualsIgnoreAsciiCase(LocalName(name), "INSPECTION");
        return Element::Inspection;
    }
    if (depth_ < 2 || !inside_)
        return Element::Passed;
    if (IsImposePropertyName(LocalName(name))) {
        passedFrom_ = depth_;
        return Element::Passed;
    }
    return Element::Line;
}

void ImposeStreamPosition::Leave()
{
    if (passedFrom_ == depth_)
        passedFrom_ = 0;
    if (depth_ == 2)
        inside_ = false;
    --depth_;
}

ImposeLineRecorder::ImposeLineRecorder(ShapeOf shapeOf) : shapeOf_(std::move(shapeOf)) {}

void ImposeLineRecorder::Start(std::string_view name, std::span<const StreamAttribute> attributes)
{
    Begin(name, attributes, nullptr);
}

void ImposeLineRecorder::StartKept(std::string_view name, std::span<const StreamAttribute> attributes,
                                   const platform::xml::XmlNode& kept)
{
    Begin(name, attributes, &kept);
}

// Counts the Inspections and passes over field lists as LineWriter does; after a failure nothing
// more is made, as the walk stops there.
void ImposeLineRecorder::Begin(std::string_view name, std::span<const StreamAttribute> attributes,
                               const platform::xml::XmlNode* kept)
{
    switch (position_.Enter(name, failed_)) {
    case ImposeStreamPosition::Element::Passed: return;
    case ImposeStreamPosition::Element::Inspection:
        if (position_.Inside())
            inspections_.emplace_back();
        inspection_ = position_.Inside() && kept ? *kept : platform::xml::XmlNode();
        return;
    case ImposeStreamPosition::Element::Line: break;
    }
    Lines& lines = inspections_.back();
    if (!lines.shaped) {
        lines.shaped = true;
        try {
            if (inspection_)
                lines.shape = shapeOf_(inspection_);
        } catch (...) {
            lines.shape.reset();
        }
    }
    if (lines.shape)
        Add(lines, attributes);
}

void ImposeLineRecorder::Add(Lines& lines, std::span<const StreamAttribute> attributes)
{
    // Blocks of about this size: a large export's lines are never copied to grow one text.
    constexpr size_t BlockSize = 1 << 20;
    try {
        const std::string line = StreamedLineText(*lines.shape, attributes, values_);
        if (lines.blocks.empty() || lines.blocks.back().size() + line.size() >= BlockSize) {
            lines.blocks.emplace_back();
            lines.blocks.back().reserve(std::max(BlockSize, line.size() + 1));
        }
        lines.blocks.back().append(line).append(1, '\n');
    } catch (...) {
        lines.failure = std::current_exception();
        failed_ = true;
    }
}

void ImposeLineRecorder::End()
{
    position_.Leave();
}

bool ImposeLineRecorder::WriteIfMadeWith(size_t inspection, const ImposeLineShape& shape,
                                         platform::fso::TextWriter& dataFile) const
{
    if (inspection >= inspections_.size())
        return false;
    const Lines& lines = inspections_[inspection];
    if (!lines.shaped) // no element of it takes a line
        return true;
    if (!lines.shape || !(*lines.shape == shape))
        return false;
    for (const std::string& block : lines.blocks)
        dataFile.Write(block);
    if (lines.failure)
        std::rethrow_exception(lines.failure);
    return true;
}

} // namespace merrowbind::xml
