/*
 * Runs the export and view procedures for an object whose public text fields are the inputs. Each
 * method hands RunMethod a body that trims the fields, checks them, copies them into the module
 * state and calls its procedure; RunMethod then copies message and level back to the object and
 * narrows the result to 16 bits. Trimming has to come before the checks, which compare the text as
 * it stands. The state outlives a call, so a value that a method does not copy keeps what an
 * earlier run left.
 */
#include "merrowbind/xml/ClsExportToXML.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FolderStructureCreation.h"
#include "merrowbind/xml/ImposeTextFiles.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/ViewGeneration.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"
#include "merrowbind/xml/XmlValidation.h"

#include <functional>
#include <initializer_list>
#include <limits>

namespace merrowbind::xml {

using platform::box::Icon;
using Cls = ClsExportToXML;

namespace {

using Texts = std::initializer_list<std::string*>;

// Accepts -32768 to 32767. RunMethod calls it inside its try block, so a status of 40000 ends as
// an overflow failure with a box, not as a wrapped number.
int16_t To16Bits(int32_t value)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw RunTimeError(ErrOverflow);
    return static_cast<int16_t>(value);
}

void Trim(Texts texts)
{
    // Works through pointers to the object's own fields, so the caller finds them trimmed after
    // the call.
    for (std::string* text : texts)
        *text = TrimValue(*text);
}

// The frame every method follows. `body` trims, checks, copies and runs its procedure; it gives
// nothing when a check refused the input (result 1, the state untouched). `result` turns the
// procedure's status into the method's result.
MethodResult RunMethod(
    Cls& object, const char* method, const std::function<std::optional<int32_t>()>& body,
    const std::function<int32_t(int32_t)>& result = [](int32_t status) { return status; })
{
    ExportToXMLState& s = State();
    try {
        // Both sides are cleared, so a message or level from an earlier run cannot be taken for
        // this one's.
        object.pub_str_ErrorMessage.clear();
        object.pub_str_ErrorLevel = 0;
        s.ErrorMessage.clear();
        s.ErrorLevel = 0;
        const std::optional<int32_t> status = body();
        // The refusing check has already shown its box and set whatever error fields it sets;
        // nothing is copied from the state here.
        if (!status)
            return int16_t{1};
        s.ErrorLevel = *status;
        // The message is copied before the level is narrowed, so it reaches the object even when
        // the status does not fit in 16 bits.
        object.pub_str_ErrorMessage = s.ErrorMessage;
        object.pub_str_ErrorLevel = To16Bits(s.ErrorLevel);
        return To16Bits(result(*status));
    } catch (...) {
        // The exception has to be read inside the handler, while it is still the current one. On
        // this path the object's error fields stay as they stood; the failure reaches the caller
        // through the box and the result.
        const Failure failure = CurrentFailure();
        ShowBox(failure.description + "[" + std::to_string(failure.number) + "]", method, Icon::Critical);
        // A failure number outside 16 bits gives no result at all, since a cut-down number would
        // look like a different failure.
        if (failure.number < std::numeric_limits<int16_t>::min()
            || failure.number > std::numeric_limits<int16_t>::max())
            return std::nullopt;
        return static_cast<int16_t>(failure.number);
    }
}

// The checks, in the order the methods name them; each shows its own box when it refuses.
bool InputsSet(Cls& object, Texts texts)
{
    // Stops at the first empty text, so the user sees one box however many are missing. The level
    // 1 set here agrees with the result 1 that RunMethod gives for a refusal.
    for (const std::string* text : texts) {
        if (text->empty()) {
            object.pub_str_ErrorMessage = "All Parameter Value is not set !";
            object.pub_str_ErrorLevel = 1;
            ShowBox(object.pub_str_ErrorMessage, "ExportToXML", Icon::Critical);
            return false;
        }
    }
    return true;
}

bool Given(const std::string& text, const char* message)
{
    if (!text.empty())
        return true;
    // Unlike InputsSet, this leaves the object's message and level cleared; the box and the result
    // 1 are the only signs of the refusal.
    ShowBox(message, "", Icon::Critical);
    return false;
}

bool XmlNameValid(Cls& object)
{
    const std::string& name = object.pub_str_XMLDataFileName;
    // Tests just the part after the last "/", so "/a:b/out.xml" passes on its leaf "out.xml".
    // Without a "/" the whole name is the leaf.
    const std::string leaf = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    if (leaf.find_first_of("><:/*&'%#|?=\"") == std::string::npos)
        return true;
    constexpr const char* message = "Invalid XML Data File Name !";
    ShowBox(message, "", Icon::Critical);
    // Written to the state and the object alike, because RunMethod copies nothing across after a
    // refusal. The level is 2 although the method's result is 1.
    State().ErrorMessage = message;
    State().ErrorLevel = 2;
    object.pub_str_ErrorMessage = message;
    object.pub_str_ErrorLevel = 2;
    return false;
}

bool HeaderAndTypeGiven(Cls& object)
{
    // Any flag text but "0" asks for the value, an empty flag included. The header is tested
    // first, and its refusal keeps the type's box from showing as well.
    if (object.pub_str_ShowCustomHeader != "0" && !Given(object.pub_str_CustomHeader, "Specify Custom Header !"))
        return false;
    return object.pub_str_ShowInsType == "0" || Given(object.pub_str_InsType, "Specify Inspection Type !");
}

// Inputs set over the five files, the XML name given and valid, header and type.
bool PageChecks(Cls& object)
{
    // Each check runs only if the one before it passed, so at most one box appears. Given must
    // come before XmlNameValid, since an empty name holds no forbidden character and would pass
    // there.
    return InputsSet(object,
                     {&object.pub_str_FilePropHdrMaster, &object.pub_str_FilePropOrgMaster,
                      &object.pub_str_FilePropWholeMaster, &object.pub_str_ExportDataFile,
                      &object.pub_str_ExportParameterFileName})
        && Given(object.pub_str_XMLDataFileName, "Specify XML Data File Name !") && XmlNameValid(object);
}

void TrimFiveFiles(Cls& o)
{
    Trim({&o.pub_str_FilePropHdrMaster, &o.pub_str_FilePropOrgMaster, &o.pub_str_FilePropWholeMaster,
          &o.pub_str_ExportDataFile, &o.pub_str_ExportParameterFileName});
}

void TrimNineFlags(Cls& o)
{
    // Has to run before HeaderAndTypeGiven, which compares two of these flags with "0": an
    // untrimmed "0 " would count as set and demand a header or a type.
    Trim({&o.pub_str_ShowFolderName, &o.pub_str_ShowInsType, &o.pub_str_ShowInsDateTime, &o.pub_str_ShowFolderCount,
          &o.pub_str_ShowFileCount, &o.pub_str_ShowCustomHeader, &o.pub_str_ShowSaveButton, &o.pub_str_ShowPrintButton,
          &o.pub_str_ShowWithFile});
}

void TrimStylesAndDataFlags(Cls& o)
{
    // AppOvrUpd is not among these; the methods that use this helper trim it as they copy it into
    // the state.
    Trim({&o.pub_str_FontStyle, &o.pub_str_FontSize, &o.pub_str_ForeColor, &o.pub_str_BackColorBody,
          &o.pub_str_BackColorHeader, &o.pub_str_TableView, &o.pub_str_ShowHyperlink, &o.pub_str_ShowFileType,
          &o.pub_str_RHlink, &o.pub_str_FileLocationShow});
}

void CopyFiveFiles(const Cls& o, ExportToXMLState& s)
{
    s.FilePropHdrMaster = o.pub_str_FilePropHdrMaster;
    s.FilePropOrgMaster = o.pub_str_FilePropOrgMaster;
    s.FilePropWholeMaster = o.pub_str_FilePropWholeMaster;
    s.ExportDataFilePath = o.pub_str_ExportDataFile;
    s.ExportParameterFileName = o.pub_str_ExportParameterFileName;
}

void CopyNineFlags(const Cls& o, ExportToXMLState& s)
{
    s.ShowFolderName = FlagToByte(o.pub_str_ShowFolderName);
    s.ShowInsType = FlagToByte(o.pub_str_ShowInsType);
    s.ShowInsDateTime = FlagToByte(o.pub_str_ShowInsDateTime);
    s.ShowFolderCount = FlagToByte(o.pub_str_ShowFolderCount);
    s.ShowFileCount = FlagToByte(o.pub_str_ShowFileCount);
    s.ShowCustomHeader = FlagToByte(o.pub_str_ShowCustomHeader);
    s.ShowSaveButton = FlagToByte(o.pub_str_ShowSaveButton);
    s.ShowPrintButton = FlagToByte(o.pub_str_ShowPrintButton);
    s.ShowWithFile = FlagToByte(o.pub_str_ShowWithFile);
}

void CopyDataFlags(const Cls& o, ExportToXMLState& s)
{
    s.TableView = FlagToByte(o.pub_str_TableView);
    s.ShowHyperlink = FlagToByte(o.pub_str_ShowHyperlink);
    s.ShowFileType = FlagToByte(o.pub_str_ShowFileType);
    s.RHlink = FlagToByte(o.pub_str_RHlink);
    s.FileLocationShow = FlagToByte(o.pub_str_FileLocationShow);
}

void CopyStyles(const Cls& o, ExportToXMLState& s)
{
    s.FontStyle = o.pub_str_FontStyle;
    s.FontSize = o.pub_str_FontSize;
    s.ForeColor = o.pub_str_ForeColor;
    s.BackColorBody = o.pub_str_BackColorBody;
    s.BackColorHeader = o.pub_str_BackColorHeader;
}

void ApplyStyleDefaults(ExportToXMLState& s)
{
    // Fills just the state's copies, so the object's own blank fields stay blank. It has to follow
    // CopyStyles, which would otherwise put the blanks back.
    const std::pair<std::string*, const char*> defaults[] = {{&s.BackColorHeader, "#66cccc"},
                                                             {&s.BackColorBody, "#E4F8D3"},
                                                             {&s.FontStyle, "Times New Roman"},
                                                             {&s.FontSize, "12"},
                                                             {&s.ForeColor, "BLACK"}};
    for (const auto& [field, value] : defaults)
        if (field->empty())
            *field = value;
}

void CopyPageTexts(const Cls& o, ExportToXMLState& s)
{
    // The header and type are copied even when their flags are "0", when HeaderAndTypeGiven lets
    // them be empty.
    s.XMLDataFileName = o.pub_str_XMLDataFileName;
    s.XSLTFileName = o.pub_str_XSLTFileName;
    s.InsType = o.pub_str_InsType;
    s.CustomHeader = o.pub_str_CustomHeader;
    CopyNineFlags(o, s);
}

// Below version 6 the document is named after the page: its ".html" or ".htm" (any letter case)
// becomes ".xml"; the rest of the path stays as given, since the file system tells case apart.
std::string XmlNameFromPage(const std::string& page)
{
    // Positions found in the upper-case copy are used to cut the original, which relies on
    // upper-casing leaving every byte in its place.
    const std::string upper = ToUpperAscii(page);
    // ".HTML" has to be tried first: ".HTM" also matches inside it and would turn "a.html" into
    // "a.xmll". Only the first extension found is replaced, so "a.htm/b.html" becomes
    // "a.htm/b.xml".
    for (const std::string_view extension : {".HTML", ".HTM"}) {
        if (upper.find(extension) == std::string::npos)
            continue;
        std::string out;
        size_t at = 0;
        // Replaces every occurrence, not just the one at the end. For "a.html.html" the matches at
        // 1 and 6 each add ".xml", giving "a.xml.xml", and the rest from 11 is empty.
        for (size_t found = upper.find(extension); found != std::string::npos; found = upper.find(extension, at)) {
            out += page.substr(at, found - at) + ".xml";
            at = found + extension.size();
        }
        return out + page.substr(at);
    }
    return page;
}

// For a browser below version 6: the page's name, the document named after it, the file to open.
void NameDocumentAfterPage(Cls& o, ExportToXMLState& s)
{
    s.HTMLViewFileName = TrimValue(o.pub_str_HTMLViewFileName);
    // Overwrites the name the caller passed, which has been through the checks by now, and the
    // state's copy from CopyPageTexts with it. The caller can read the document's actual name from
    // the object afterwards.
    o.pub_str_XMLDataFileName = XmlNameFromPage(s.HTMLViewFileName);
    s.XMLDataFileName = TrimValue(o.pub_str_XMLDataFileName);
    o.pub_str_LaunchXmlHtml = s.HTMLViewFileName;
}

} // namespace

MethodResult Cls::ExportToXML()
{
    return RunMethod(*this, "ExportToXML", [this]() -> std::optional<int32_t> {
        Trim({&pub_str_RelativePath, &pub_str_XMLDataFileName, &pub_str_HTMLViewFileName, &pub_str_XSLTFileName,
              &pub_str_AppOvrUpd, &pub_str_FontStyle, &pub_str_FontSize, &pub_str_ForeColor, &pub_str_BackColorBody,
              &pub_str_BackColorHeader});
        TrimFiveFiles(*this);
        // The relative path, page name, stylesheet name and styles may be empty here. The XML name
        // need only be present; XmlNameValid is not applied.
        if (!InputsSet(*this,
                       {&pub_str_FilePropHdrMaster, &pub_str_FilePropOrgMaster, &pub_str_FilePropWholeMaster,
                        &pub_str_ExportDataFile, &pub_str_ExportParameterFileName, &pub_str_XMLDataFileName,
                        &pub_str_AppOvrUpd}))
            return std::nullopt;
        ExportToXMLState& s = State();
        s.RelativePath = pub_str_RelativePath;
        CopyFiveFiles(*this, s);
        s.XMLDataFileName = pub_str_XMLDataFileName;
        s.HTMLViewFileName = pub_str_HTMLViewFileName;
        s.XSLTFileName = pub_str_XSLTFileName;
        s.AppOvrUpd = pub_str_AppOvrUpd;
        // Reset because the state outlives the call and may still hold the mode of an earlier run.
        s.XsltMode = 0;
        // No defaults follow, so a blank style reaches the export blank.
        CopyStyles(*this, s);
        return fnExportToXML();
    });
}

MethodResult Cls::ViewInHTML()
{
    return RunMethod(*this, "ViewInHTML", [this]() -> std::optional<int32_t> {
        TrimFiveFiles(*this);
        TrimNineFlags(*this);
        Trim({&pub_str_XMLDataFileName, &pub_str_XSLTFileName, &pub_str_HTMLViewFileName, &pub_str_InsType,
              &pub_str_CustomHeader});
        if (!PageChecks(*this) || !HeaderAndTypeGiven(*this)
            || !Given(pub_str_HTMLViewFileName, "Specify HTML File Name !"))
            return std::nullopt;
        ExportToXMLState& s = State();
        CopyFiveFiles(*this, s);
        // Fixed for this view, whatever the object's AppOvrUpd says.
        s.AppOvrUpd = "OVERWRITE";
        CopyPageTexts(*this, s);
        s.HTMLViewFileName = pub_str_HTMLViewFileName;
        // The two folder views set 0 and the data views 1, each time anew, since the state keeps
        // the value of the previous call.
        s.ExportView = 0;
        return fnViewInHTML();
    });
}

MethodResult Cls::ViewInHTML_For_Export()
{
    return RunMethod(*this, "ViewInHTML_For_Export", [this]() -> std::optional<int32_t> {
        TrimFiveFiles(*this);
        TrimNineFlags(*this);
        TrimStylesAndDataFlags(*this);
        Trim({&pub_str_XMLDataFileName, &pub_str_XSLTFileName, &pub_str_HTMLViewFileName, &pub_str_InsType,
              &pub_str_CustomHeader, &pub_str_IEVersion});
        if (!PageChecks(*this) || !HeaderAndTypeGiven(*this)
            || !Given(pub_str_HTMLViewFileName, "Specify HTML File Name !"))
            return std::nullopt;
        ExportToXMLState& s = State();
        CopyFiveFiles(*this, s);
        // Trimmed on the way into the state, so the object's field keeps its blanks; an empty
        // value is not refused here.
        s.AppOvrUpd = TrimValue(pub_str_AppOvrUpd);
        CopyPageTexts(*this, s);
        s.HTMLViewFileName = pub_str_HTMLViewFileName;
        CopyDataFlags(*this, s);
        s.IEVersion = TextToLong(pub_str_IEVersion);
        CopyStyles(*this, s);
        // The colours go in as the caller wrote them; fnBuildColor is applied only in
        // PrepareXmlDataExport.
        ApplyStyleDefaults(s);
        s.ExportView = 1;
        // Runs once the state is filled, as it takes no arguments. A status other than 0 ends the
        // method before the page is begun and becomes the object's error level.
        if (const int32_t valid = fnValidXMLForExport(); valid != 0)
            return valid;
        const int32_t status = fnViewInHTML_For_Export();
        // The outline is released only after the page procedure has returned, so the status is
        // held in a local until then.
        s.AppendOutline.reset();
        return status;
    });
}

MethodResult Cls::PrepareXmlFolderView()
{
    return RunMethod(*this, "PrepareXmlFolderView", [this]() -> std::optional<int32_t> {
        TrimFiveFiles(*this);
        TrimNineFlags(*this);
        Trim({&pub_str_XMLDataFileName, &pub_str_XSLTFileName, &pub_str_IEVersion, &pub_str_InsType,
              &pub_str_CustomHeader});
        if (!PageChecks(*this) || !HeaderAndTypeGiven(*this)
            || !Given(pub_str_XSLTFileName, "Specify XSLT File Name !"))
            return std::nullopt;
        ExportToXMLState& s = State();
        CopyFiveFiles(*this, s);
        s.AppOvrUpd = "OVERWRITE";
        CopyPageTexts(*this, s);
        s.IEVersion = TextToLong(pub_str_IEVersion);
        s.ExportView = 0;
        // Version 5 gets an HTML page, which is also the file to open; version 6 and above get a
        // stylesheet, and the XML document is the file to open. LaunchXmlHtml is set before the
        // builder runs, so it names the file even when the builder fails.
        if (s.IEVersion < 6) {
            NameDocumentAfterPage(*this, s);
            return CurrentViewBuilders().PrepareHTML();
        }
        pub_str_LaunchXmlHtml = TrimValue(pub_str_XMLDataFileName);
        return CurrentViewBuilders().PrepareXSLT();
    });
}

MethodResult Cls::PrepareXmlDataExport()
{
    return RunMethod(*this, "PrepareXmlDataExport", [this]() -> std::optional<int32_t> {
        TrimFiveFiles(*this);
        TrimNineFlags(*this);
        TrimStylesAndDataFlags(*this);
        Trim({&pub_str_XMLDataFileName, &pub_str_XSLTFileName, &pub_str_IEVersion, &pub_str_InsType,
              &pub_str_CustomHeader});
        if (!PageChecks(*this) || !HeaderAndTypeGiven(*this)
            || !Given(pub_str_XSLTFileName, "Specify XSLT File Name !"))
            return std::nullopt;
        ExportToXMLState& s = State();
        CopyFiveFiles(*this, s);
        s.AppOvrUpd = TrimValue(pub_str_AppOvrUpd);
        CopyPageTexts(*this, s);
        CopyDataFlags(*this, s);
        s.IEVersion = TextToLong(pub_str_IEVersion);
        CopyStyles(*this, s);
        // The caller's colours are converted before the defaults are filled in, so a default such
        // as "#66cccc" never passes through fnBuildColor.
        for (std::string* colour : {&s.ForeColor, &s.BackColorBody, &s.BackColorHeader})
            *colour = fnBuildColor(*colour);
        ApplyStyleDefaults(s);
        s.ExportView = 1;
        const bool below6 = s.IEVersion < 6;
        // The document's name is settled before fnValidXMLForExport runs, so below version 6 the
        // state already holds the name derived from the page.
        if (below6)
            NameDocumentAfterPage(*this, s);
        else
            pub_str_LaunchXmlHtml = TrimValue(pub_str_XMLDataFileName);
        if (const int32_t valid = fnValidXMLForExport(); valid != 0)
            return valid;
        const int32_t status =
            below6 ? CurrentViewBuilders().PrepareHTML_For_Export() : CurrentViewBuilders().PrepareXSLT_For_Export();
        // The built document served the page; kept in the class's state it would hold a large
        // tree's memory until the next export.
        s.XmlDocument.reset();
        s.AppendOutline.reset();
        return status;
    });
}

MethodResult Cls::PrepareTextForImpose()
{
    return RunMethod(
        *this, "PrepareTextForImpose",
        [this]() -> std::optional<int32_t> {
            TrimFiveFiles(*this);
            Trim({&pub_str_XMLDataFileName});
            // No header or type is asked for, and the flags are neither trimmed nor copied.
            if (!PageChecks(*this))
                return std::nullopt;
            ExportToXMLState& s = State();
            CopyFiveFiles(*this, s);
            s.XMLDataFileName = pub_str_XMLDataFileName;
            s.ExportView = 1;
            const int32_t status = fnPrepareText_For_Impose();
            // Handed out whatever the status, so the caller can read the type beside a result
            // other than 0.
            pub_str_Out_Inspection_Type = s.OutInspectionType;
            return status;
        },
        [](int32_t status) {
            // Status 0 gives 0 for type "FS" and 2 for any other type. A status of 2 from the
            // procedure becomes 1, so that a result of 2 keeps that one meaning; other values pass
            // through. The object's error level still holds the unmapped status, which tells a 1
            // made from 2 apart from a plain 1.
            if (status == 0)
                return State().OutInspectionType == "FS" ? 0 : 2;
            return status == 2 ? 1 : status;
        });
}

MethodResult Cls::CreateFolderStructure()
{
    return RunMethod(*this, "CreateFolderStructure", [this]() -> std::optional<int32_t> {
        Trim({&pub_str_InFolderName, &pub_str_XMLDataFileName});
        // Needs just the folder and the XML name, and tests them for being empty, not for
        // forbidden characters.
        if (!InputsSet(*this, {&pub_str_InFolderName, &pub_str_XMLDataFileName}))
            return std::nullopt;
        ExportToXMLState& s = State();
        s.XMLDataFileName = pub_str_XMLDataFileName;
        s.InFolderName = pub_str_InFolderName;
        return fnCreateFolderStructure();
    });
}

} // namespace merrowbind::xml
