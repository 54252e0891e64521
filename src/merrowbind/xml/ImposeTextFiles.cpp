#include "merrowbind/xml/ImposeTextFiles.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FieldTables.h"
#include "merrowbind/xml/InspectionFieldLists.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlValidation.h"

#include "merrowbind/xml/FileUrl.h"
#include "platform/fso/TextStream.h"
#include "platform/text/PercentEncoding.h"
#include "platform/xml/XmlNames.h"

#include <algorithm>
#include <array>
#include <vector>

namespace merrowbind::xml {

using platform::box::Icon;
using platform::xml::Attribute;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr std::array<const char*, 6> PropertyElements = {"ATTPROPWIDTH", "ATTPROPTYPE",   "CUSTPROPWIDTH",
                                                         "CUSTPROPTYPE", "CUSTPROPPRINT", "CUSTPROPXML"};

constexpr std::array<const char*, 9> ParameterAttributes = {
    "ID", "DATE", "TIME", "FOLDER", "MODE", "NOOFFOLDERSINSPECTED", "NOOFFILESINSPECTED", "TAG", "FILEEXTENSIONS"};

bool IsPropertyElement(const XmlNode& node)
{
    const std::string name = ToUpperAscii(node.NodeName());
    for (const char* property : PropertyElements)
        if (name == property)
            return true;
    return false;
}

std::string Quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    return out.append(1, '"').append(text).append(1, '"');
}

// One impose line: the fields in quotes, one TAB between them.
class ImposeLine {
public:
    void Add(std::string_view field)
    {
        if (!text_.empty())
            text_.append(1, '\t');
        text_.append(Quoted(field));
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The parameters file is one line: its line ends become blanks.
std::string OneLine(std::string_view text)
{
    std::string out = ReplaceAll(text, "\r\n", " ");
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// The location as the file system's bytes: the document shows a byte that is no UTF-8 as
// U+FFFD, while the element's link (F_L_ORG) keeps it percent-encoded.
std::string LocationField(const XmlNode& element, const std::string& shown, std::string_view linkFolder)
{
    if (shown.find("\xEF\xBF\xBD") == std::string::npos) // no U+FFFD: the bytes as they are
        return ImposeFieldText(shown);
    const auto link = element.GetAttribute("F_L_ORG");
    const auto path = link ? LinkedPath(*link, linkFolder) : std::nullopt;
    return ImposeFieldText(path && platform::xml::XmlSafeText(*path) == shown ? *path : shown);
}

// The folder relative links of an Inspection start from, from its own file URL.
std::string LinkFolderOf(const XmlNode& inspection)
{
    const auto url = inspection.GetAttribute("InsFolderLocationPass");
    const auto folder = url ? platform::text::FileUriPath(*url) : std::nullopt;
    return folder.value_or(std::string());
}

} // namespace

std::string ImposeFieldText(std::string_view value)
{
    // The reader takes a field up to its closing quote, TABs and line ends included.
    return ReplaceAll(value, "\"", "\"\"");
}

std::string ImposeNameText(std::string_view name)
{
    std::string out = ReplaceAll(name, "\r\n", " ");
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\b')
            c = ' ';
    return out;
}

int32_t fnPrepareText_For_Impose()
{
    return RunProcedure("fnPrepareText_For_Impose", [] {
        ExportToXMLState& s = State();
        s.XsltMode = 0;
        s.WithFieldAttributes = 1;
        if (const int32_t status = fnExportFieldNameWhole(1); status != 0)
            return status;
        s.XmlDocument = std::make_unique<XmlDocument>();
        if (!s.XmlDocument->Load(s.XMLDataFileName)) {
            ShowBox("You have error " + s.XmlDocument->LastParseError().reason, DefaultTitle, Icon::None);
            s.XmlDocument.reset();
            return 1;
        }
        if (const int32_t status = fnValidXMLForImpose(); status != 0) {
            s.XmlDocument.reset();
            return status;
        }
        // The document stays loaded until the walk over it has ended.
        platform::fso::TextWriter dataFile(s.ExportDataFilePath);
        int32_t status = fnPrepareText_For_Impose_for_EachInspect(dataFile);
        try {
            dataFile.Close();
        } catch (...) {
            if (status == 0)
                status = ReportFailure("fnPrepareText_For_Impose", CurrentFailure());
        }
        s.XmlDocument.reset();
        return status;
    });
}

int32_t fnPrepareText_For_Impose_for_EachInspect(platform::fso::TextWriter& dataFile)
{
    return RunProcedure("fnPrepareText_For_Impose_for_EachInspect", [&dataFile] {
        ExportToXMLState& s = State();
        for (XmlNode inspection = s.XmlDocument->DocumentElement().FirstChild(); inspection;
             inspection = inspection.NextSibling()) {
            if (!IsInspection(inspection))
                continue;
            std::string parameterLine;
            int32_t inspectionId = 0;
            if (const int32_t status = fnGetParameterForImpose(inspection, parameterLine, inspectionId); status != 0)
                return status;
            std::vector<Attribute> types, widths;
            ReadInspectionFieldLists(inspection, types, widths);
            if (const int32_t status = fnPrepareFieldNameFromXML(&types, &widths); status != 0)
                return status;
            if (const int32_t status = fnCreateFieldList_for_Impose(parameterLine); status != 0)
                return status;
            if (inspection.HasChildNodes())
                if (const int32_t status =
                        fnGetChild_For_Impose(inspection, inspectionId, LinkFolderOf(inspection), dataFile);
                    status != 0)
                    return status;
        }
        return 0;
    });
}

int32_t fnGetParameterForImpose(const XmlNode& inspection, std::string& parameterLine, int32_t& inspectionId)
{
    const int32_t status = RunProcedure("fnGetParameterForImpose", [&] {
        parameterLine.clear();
        std::array<std::string, 9> slots;
        for (const Attribute& a : inspection.Attributes()) {
            const std::string name = ToUpperAscii(a.name);
            for (size_t i = 0; i < slots.size(); ++i) {
                if (name != ParameterAttributes[i])
                    continue;
                const std::string value = TrimValue(a.value);
                slots[i] = Quoted(ImposeFieldText(OneLine(value)));
                if (i == 0)
                    inspectionId = LeadingNumber(value);
            }
        }
        for (size_t i = 0; i < slots.size(); ++i)
            parameterLine += (i ? "\t" : "") + slots[i];
        return 0;
    });
    if (status != 0)
        State().ErrorLevel = status;
    return status;
}

int32_t fnCreateFieldList_for_Impose(const std::string& parameterLine)
{
    return RunProcedure("fnCreateFieldList_for_Impose", [&parameterLine] {
        ExportToXMLState& s = State();
        const int32_t u = s.ListKeys.UpperBound();
        platform::fso::TextWriter fieldList(s.FilePropOrgMaster);
        for (int32_t i = 2; i <= u - 8; ++i)
            fieldList.WriteLine(ImposeNameText(TrimValue(s.ListPrintNames[i])) + "\t" + TrimValue(s.ListTypes[i]));
        fieldList.Close();
        platform::fso::TextWriter parameters(s.ExportParameterFileName);
        parameters.WriteLine(parameterLine);
        parameters.Close();
        return 0;
    });
}

int32_t fnGetChild_For_Impose(const XmlNode& element, int32_t inspectionId, std::string_view linkFolder,
                              platform::fso::TextWriter& dataFile)
{
    return RunProcedure("fnGetChild_For_Impose", [&] {
        ExportToXMLState& s = State();
        const int32_t u = s.ListXmlNames.UpperBound();
        int32_t m = u - 4;
        if (m >= 0 && ToUpperAscii(s.ListXmlNames[m]) == "TREE_PATH")
            --m;
        const std::string indexTagName = TrimValue(s.ListXmlNames[m + 2]);
        // The attributes of a line in its order, their names read once for all the children: the
        // kind, the index tag, the fields and the edited mark.
        std::vector<std::string> names{"O_T_H", indexTagName};
        std::vector<bool> location(2, false);
        for (int32_t i = 2; i <= m; ++i) {
            std::string name = TrimValue(s.ListXmlNames[i]);
            const std::string upper = ToUpperAscii(name);
            if (upper == "O_T_H")
                continue;
            names.push_back(std::move(name));
            location.push_back(upper == "F_L_H");
        }
        names.emplace_back("ED");
        location.push_back(false);
        for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
            if (!child.IsElement() || IsPropertyElement(child))
                continue;
            std::vector<std::optional<std::string>> values = child.GetAttributes(names);
            ImposeLine line;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!values[i])
                    throw RunTimeError(ErrInvalidUseOfNull);
                line.Add(location[i] ? LocationField(child, *values[i], linkFolder) : ImposeFieldText(*values[i]));
                if (i == 0)
                    line.Add(std::to_string(inspectionId));
            }
            dataFile.WriteLine(line.Text());
            if (child.HasChildNodes())
                if (const int32_t status = fnGetChild_For_Impose(child, inspectionId, linkFolder, dataFile);
                    status != 0)
                    return status;
        }
        return 0;
    });
}

} // namespace merrowbind::xml
