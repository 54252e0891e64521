// The lines of the impose data file: one for each Folder and File element below an Inspection,
// written either from the loaded document or as the document is streamed, which a large export
// needs (its tree costs more than its parse).
#pragma once

#include "platform/xml/ElementStream.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fso {
class TextWriter;
}

namespace merrowbind::xml {

// What every line of one Inspection shares: the attributes it takes in their order (the kind, the
// index tag, the fields and the edited mark), which of them is the location, the Inspection's ID
// and the folder its relative links start from.
struct ImposeLineShape {
    std::vector<std::string> names;
    std::vector<bool> location;
    int32_t inspectionId = 0;
    std::string linkFolder;

    bool operator==(const ImposeLineShape&) const = default;
};

// Where the module's current field lists (ListXmlNames, read from an Inspection's first Folder)
// end the fields. The export writes the fields, the helpers F_T_H, F_L_H, T_P_H and O_T_H, then
// F_L_ORG, the index tag and ED; a chosen Index Tag column has the index tag's name, so the element
// holds that attribute once, where the column stands, and F_L_ORG is followed by ED alone.
struct ImposeNameLayout {
    int32_t lastField = 0;  // the index of the last field the field list names
    int32_t lastHelper = 0; // the index of the last name before ED a line may take
    std::string indexName;  // the index tag's attribute
};
ImposeNameLayout CurrentImposeNameLayout();

// The shape from the module's current field lists (ListXmlNames).
ImposeLineShape CurrentImposeLineShape(int32_t inspectionId, std::string linkFolder);

// One line of an element whose values of `shape.names` are `values`; `link` gives its F_L_ORG
// attribute, asked only for a location that shows a byte that is no UTF-8. Throws RunTimeError 94
// for a value that is missing.
std::string ImposeLineText(const ImposeLineShape& shape, std::span<const std::optional<std::string_view>> values,
                           const std::function<std::optional<std::string>()>& link);

// An element of these names (any letter case) holds field lists, not a node: it gets no line, nor
// does anything below it.
bool IsImposePropertyName(std::string_view name);

// Where the streamed document stands for its lines: the depth of the open element, the field list
// whose content is passed over and whether the element lies inside an Inspection, as both
// streamed handlers follow it.
class ImposeStreamPosition {
public:
    enum class Element {
        Passed,     // over, outside an Inspection, or after the walk ended: no line
        Inspection, // an element of the Inspections' level; Inside() says whether it is one
        Line,       // an element below an Inspection that takes a line
    };
    // On the start of an element; `ended` passes over everything, as the walk stops at a failure.
    Element Enter(std::string_view name, bool ended);
    // On its end.
    void Leave();
    bool Inside() const { return inside_; }
    // The Inspection just entered is not the one whose lines are wanted.
    void PassOverInspection() { inside_ = false; }

private:
    int depth_ = 0;
    int passedFrom_ = 0;
    bool inside_ = false;
};

// Streams the document and writes the line of every element below its Inspection number
// `inspection` (0 the first), in document order, as the walk over the loaded tree does. Throws
// what the line's writing throws (RunTimeError 94 after the lines before it), and XmlError with
// the parser's reason when the document no longer reads whole.
void StreamImposeLines(std::string_view path, size_t inspection, const ImposeLineShape& shape,
                       platform::fso::TextWriter& dataFile);

// The lines of every Inspection made while the document's outline is parsed, so the document is
// parsed once: an Inspection's shape is read from its outline when its first line comes (its
// field lists and root Folder stand before it), and its lines are kept for its turn in the walk,
// which takes them only when the shape it reads from the whole outline is the same.
class ImposeLineRecorder : public platform::xml::ElementHandler {
public:
    // The shape of the Inspection whose outline is read so far; none leaves its lines unmade.
    using ShapeOf = std::function<std::optional<ImposeLineShape>(const platform::xml::XmlNode& inspection)>;
    explicit ImposeLineRecorder(ShapeOf shapeOf);

    void Start(std::string_view name, std::span<const platform::xml::StreamAttribute> attributes) override;
    void StartKept(std::string_view name, std::span<const platform::xml::StreamAttribute> attributes,
                   const platform::xml::XmlNode& kept) override;
    void End() override;

    // Writes the lines of Inspection number `inspection` (as StreamImposeLines counts them) when
    // they were made with `shape`, then throws what failed among them; false when they were not.
    bool WriteIfMadeWith(size_t inspection, const ImposeLineShape& shape, platform::fso::TextWriter& dataFile) const;

private:
    struct Lines {
        bool shaped = false;
        std::optional<ImposeLineShape> shape;
        std::vector<std::string> blocks; // the lines, a block at a time
        std::exception_ptr failure;
    };
    void Begin(std::string_view name, std::span<const platform::xml::StreamAttribute> attributes,
               const platform::xml::XmlNode* kept);
    void Add(Lines& lines, std::span<const platform::xml::StreamAttribute> attributes);

    ShapeOf shapeOf_;
    std::vector<Lines> inspections_;
    platform::xml::XmlNode inspection_;
    ImposeStreamPosition position_;
    bool failed_ = false;
    std::vector<std::optional<std::string_view>> values_;
};

} // namespace merrowbind::xml
