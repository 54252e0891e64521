/*
 * Reads the field lists kept as attributes on an Inspection's children into the shared module
 * state. ReadInspectionFieldLists first resets the lists, then ScanInspection fills them by
 * attribute position, so the order of attributes in the document decides the indexes. Each call
 * replaces what the previous Inspection left, so callers must finish with one Inspection's lists
 * before reading the next.
 */
#include "merrowbind/xml/InspectionFieldLists.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"

namespace merrowbind::xml {

using platform::xml::Attribute;
using platform::xml::XmlNode;

namespace {

void ResetTablesForInspection(ExportToXMLState& s)
{
    // Without this reset, an Inspection with fewer attributes, or lacking one of the elements,
    // would keep entries of the one read before.
    for (SpareList* list : {&s.CustomKeys, &s.CustomXmlNames, &s.CustomPrintNames, &s.CustomTypes, &s.CustomWidths,
                            &s.FieldTypes, &s.FieldWidths})
        list->ResetToSpare();
    s.FieldXmlNames.ResizeTo(2);
}

void StoreValues(SpareList& list, const std::vector<Attribute>& attributes)
{
    for (size_t i = 0; i < attributes.size(); ++i)
        list.StoreWithSpare(static_cast<int32_t>(i), attributes[i].value);
}

// The property elements and the root Folder's names, in document order.
void ScanInspection(ExportToXMLState& s, const XmlNode& inspection, std::vector<Attribute>& types,
                    std::vector<Attribute>& widths)
{
    int taken = 0;
    // Only recognised children count towards the seven: the `continue` below skips the increment.
    // Six property elements and one Folder fill the count.
    for (XmlNode child = inspection.FirstChild(); child && taken < 7; child = child.NextSibling()) {
        const std::string name = ToUpperAscii(child.NodeName());
        const std::vector<Attribute> attributes = child.Attributes();
        if (name == "CUSTPROPXML") {
            for (size_t i = 0; i < attributes.size(); ++i) {
                s.CustomKeys.StoreWithSpare(static_cast<int32_t>(i), attributes[i].name);
                s.CustomXmlNames.StoreWithSpare(static_cast<int32_t>(i), attributes[i].value);
            }
        } else if (name == "CUSTPROPPRINT") {
            StoreValues(s.CustomPrintNames, attributes);
        } else if (name == "CUSTPROPTYPE") {
            StoreValues(s.CustomTypes, attributes);
        } else if (name == "CUSTPROPWIDTH") {
            StoreValues(s.CustomWidths, attributes);
        } else if (name == "ATTPROPTYPE") {
            StoreValues(s.FieldTypes, attributes);
            // The list in the state holds values alone; this copy keeps the attribute names for
            // lookups by key. Without the element, the caller's vector stays as it was.
            types = attributes;
        } else if (name == "ATTPROPWIDTH") {
            StoreValues(s.FieldWidths, attributes);
            widths = attributes;
        } else if (name == "FOLDER") {
            // Field names start at index 2, and the skipped attributes use up no index: NAME, FT,
            // LEVEL, A, B puts A at 2 and B at 3.
            int32_t at = 2;
            for (const Attribute& a : attributes) {
                const std::string upper = ToUpperAscii(a.name);
                if (upper != "NAME" && upper != "FT" && upper != "LEVEL")
                    s.FieldXmlNames.StoreWithSpare(at++, a.name);
            }
        } else {
            continue;
        }
        ++taken;
    }
}

} // namespace

void ReadInspectionFieldLists(const XmlNode& inspection, std::vector<Attribute>& types, std::vector<Attribute>& widths)
{
    ExportToXMLState& s = State();
    ResetTablesForInspection(s);
    ScanInspection(s, inspection, types, widths);
}

} // namespace merrowbind::xml
