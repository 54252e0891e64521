/*
 * Runs the import in stages that depend on each other: the library converts the document to text
 * files, the field list settles the columns, and the records are parsed against those columns and
 * placed in a tree. Run drives them in that order; the conversion leaves inspectionKind_, the
 * field list leaves columns_ and catalogue_, and the record reading uses all three. Faults in the
 * text are thrown as ReadFault and end up in failure_, which Run shows in its one box. The
 * hand-over comes last, so an earlier failure leaves the context's pending result as it was.
 */
#include "operations/import/ImportXML.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/results/InspectionResult.h"
#include "model/access/PdfAutomation.h"
#include "operations/import/ImportFields.h"
#include "operations/import/ImportLine.h"
#include "operations/import/ImportValues.h"
#include "operations/import/ImportedLocations.h"
#include "operations/import/ImportedResult.h"
#include "operations/import/LinkedNames.h"
#include "operations/grouping/IndexTagPlacement.h"
#include "platform/box/Heartbeat.h"
#include "platform/com/Apartment.h"
#include "shared/automation/LibraryBinding.h"
#include "platform/text/Parse32.h"
#include "settings/ComInitialization.h"
#include "shared/log/Exception.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/LibraryBoxes.h"
#include "shared/base/Timing.h"
#include "shared/boxes/UserInterface.h"
#include "shared/automation/XmlLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

using namespace platform::com;

namespace {

constexpr const char* Source = "ImportXML";

// Ends the reading of the text files; the text says where.
struct ReadFault {
    std::string text;
};

void ShowBox(std::string_view caption, std::string_view text, WindowHandle owner = nullptr)
{
    TheUserInterface().ShowBox(caption, text, owner, BoxButtons::Ok, BoxIcon::None);
}

bool ReadTextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // The files are opened in binary mode, so the CR of a CRLF line end is still there. Left in
    // place, it would pass for the type code of a line that ends at its tab.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// One record of "Import.txt": a field may hold line ends (a mail body's lines), so a line that
// leaves a field open goes on with the next, its line end kept byte for byte. An even number of
// quotes closes every field, doubled quotes inside one included.
bool ReadImportRecord(std::istream& in, std::string& record)
{
    if (!std::getline(in, record))
        return false;
    size_t quotes = static_cast<size_t>(std::count(record.begin(), record.end(), '"'));
    std::string more;
    // A line with three quotes leaves a field open; a next line with one more makes four and ends
    // the record. The end of the file also ends it, and what was gathered is returned.
    while (quotes % 2 == 1 && std::getline(in, more)) {
        record += '\n';
        record += more;
        quotes += static_cast<size_t>(std::count(more.begin(), more.end(), '"'));
    }
    // Just the CR that ends the whole record goes; one before an inner line end belongs to the
    // field's text.
    if (!record.empty() && record.back() == '\r')
        record.pop_back();
    return true;
}

// The progress of the records' read: each record beats, and the box's second line tells the share
// of the file read whenever it moves on by a percent.
class RecordsShown {
public:
    RecordsShown(InfoBox& box, uintmax_t size) : box_(box), size_(size) {}

    void Record(std::istream& in)
    {
        platform::box::Beat();
        ++records_;
        // A size of 0 stands for unknown or empty: no share is shown, and the division below is
        // never reached.
        if (size_ == 0 || records_ % RecordsPerLook != 0)
            return;
        const std::streamoff at = in.tellg();
        // tellg gives -1 once the stream has failed, as after a last record without a line end,
        // and this counts as 100. Otherwise 512 bytes of 2048 give 25.
        const auto percent = at < 0 ? 100 : static_cast<uintmax_t>(at) * 100 / size_;
        if (percent == percent_)
            return;
        percent_ = percent;
        box_.Update(std::nullopt, std::to_string(records_) + " records read (" + std::to_string(percent) + " %)");
    }

private:
    // Asking the file where it is costs a call: a look every few records is often enough.
    static constexpr size_t RecordsPerLook = 256;

    InfoBox& box_;
    uintmax_t size_;
    size_t records_ = 0;
    uintmax_t percent_ = 0;
};

} // namespace

// The two ids come before the listed fields in each record. ReadFieldLines appends to them and
// never clears the list, so it is to run once per object.
ImportXML::ImportXML(std::string_view path, ImportContext context)
    : path_(path), context_(std::move(context)), columns_{INSPECTION_ID, INDEX_TAG},
      catalogue_(new AttributeTemplate(DefaultTemplateName))
{}

// Plain concatenation: the folder must already end with its separator. The same holds for
// HomeFile.
std::string ImportXML::WorkFile(std::string_view name) const
{
    return context_.WorkFolder + std::string(name);
}

std::string ImportXML::HomeFile(std::string_view name) const
{
    return context_.HomeFolder + std::string(name);
}

ImportXML::~ImportXML() = default;

bool ImportXML::BindLibrary()
{
    return Succeeded(BindLibraryClass(XmlLibraryClsid, XmlLibraryInterfaceId, component_));
}

bool ImportXML::ConvertXml()
{
    if (!component_ && !BindLibrary()) {
        component_.Reset();
        failure_ = XmlLibraryNotRegisteredText("");
        return false;
    }
    std::optional<int16_t> status;
    std::string failedCall;
    HeldLibraryBoxes libraryBoxes;
    {
        // The inner block destroys the progress box before the library's held boxes are shown or
        // taken.
        InfoBox progress("Import From XML Progress Information", "");
        progress.HideStopButton();
        progress.Update("Importing Inspection results From " + path_, std::nullopt);
        try {
            status = PrepareText();
        } catch (const Exception& problem) {
            failedCall = problem.Message();
        }
    }
    // Status 0 means a file-system document (kind 1) and 2 an Outlook one (kind 2). Any other
    // status fails, as does an empty one, left when PrepareText threw.
    if (status && (*status == 0 || *status == 2)) {
        inspectionKind_ = *status == 0 ? 1 : 2;
        libraryBoxes.ShowHeld();
        return true;
    }
    // What the library said is the cause: its boxes come in the import's one box.
    failure_ = libraryBoxes.Take();
    if (!failedCall.empty())
        failure_ += (failure_.empty() ? "" : "\n\n") + failedCall;
    if (failure_.empty())
        failure_ = "The export library could not convert the document (status " + std::to_string(*status) + ").";
    return false;
}

int16_t ImportXML::PrepareText()
{
    // All properties are put before the call that uses them. Import.txt and ImportFieldList.txt
    // are opened again under the same names by ReadImportLines and ReadFieldLines, so the names
    // must change together.
    const std::pair<const char16_t*, std::string> puts[] = {
        {u"pub_str_XMLDataFileName", path_},
        {u"pub_str_ExportDataFile", WorkFile("Import.txt")},
        {u"pub_str_ExportParameterFileName", WorkFile("ImportParameters.txt")},
        {u"pub_str_FilePropHdrMaster", HomeFile("Export/ExportMaster.txt")},
        {u"pub_str_FilePropWholeMaster", HomeFile("Export/ExportFieldMaster_XML.txt")},
        {u"pub_str_FilePropOrgMaster", WorkFile("ImportFieldList.txt")},
        {u"pub_str_Out_Inspection_Type", ""},
    };
    for (const auto& [property, value] : puts) {
        Variant text(value);
        if (Failed(AutoWrap(DISPATCH_PROPERTYPUT, nullptr, component_.Get(), property,
                            std::span<VARIANT>(static_cast<VARIANT*>(&text), 1))))
            throw Exception("The export library refused a property.", ExceptionSeverity::Fatal, Source, __LINE__);
    }
    Variant status;
    // The type is checked because iVal is the valid member of the variant just for VT_I2.
    if (Failed(AutoWrap(DISPATCH_METHOD, &status, component_.Get(), u"PrepareTextForImpose")) || status.vt != VT_I2)
        throw Exception("The export library could not complete PrepareTextForImpose.", ExceptionSeverity::Fatal, Source,
                        __LINE__);
    return status.iVal;
}

// The order of the calls is the order of the columns, since ReadLine matches values to columns_ by
// position alone.
void ImportXML::AddColumn(std::string_view displayName, std::string_view typeCode)
{
    const int32_t id = AddImportField(*catalogue_, displayName, platform::text::Atoi32(typeCode));
    if (id < 0)
        throw ReadFault{"The field \"" + std::string(displayName) + "\" cannot be an attribute."};
    columns_.push_back(id);
}

bool ImportXML::ReadFieldList()
{
    try {
        return ReadFieldLines();
    } catch (const ReadFault& fault) {
        failure_ = fault.text;
    }
    return false;
}

bool ImportXML::ReadFieldLines()
{
    fieldListPath_ = WorkFile("ImportFieldList.txt");
    std::ifstream in(fieldListPath_, std::ios::binary);
    if (!in) {
        failure_ = "ImportFieldList.txt cannot be read.";
        return false;
    }
    catalogue_->ClearSelected();
    std::string line;
    // Blank lines are counted though skipped, so the number in a message matches the file.
    for (size_t number = 1; ReadTextLine(in, line); ++number) {
        if (line.empty())
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab + 1 >= line.size()) {
            failure_ = "ImportFieldList.txt, line " + std::to_string(number) + ": no type code";
            return false;
        }
        // One character after the tab is taken as the type code; anything behind it is ignored.
        AddColumn(std::string_view(line).substr(0, tab), std::string_view(line).substr(tab + 1, 1));
    }
    // These four follow the listed fields in each record. With three listed fields there are 2 + 3
    // + 4 = 9 columns, and ReadLine expects 10 values, the kind code being first.
    for (int32_t id : {FILE_TYPE, FILE_LOCATION, TREE_PATH, DO_IMPOSE})
        columns_.push_back(id);
    return true;
}

// Builds one object from a record: the first value picks its kind, the others fill its attributes
// by column. Nothing is placed in the tree here, so a fault drops just this object.
OwnedPtr<FATFile> ImportXML::ReadLine(std::string_view line, size_t lineNumber)
{
    const std::vector<std::string> values = SplitImportLine(line);
    const std::string where = "Line " + std::to_string(lineNumber);
    if (values.size() != columns_.size() + 1)
        throw ReadFault{where + ": " + std::to_string(values.size()) + " values where "
                        + std::to_string(columns_.size() + 1) + " belong"};
    OwnedPtr<FATFile> attributes =
        CreateEmptyFileAttributes(platform::text::Atoi32(values[0]), catalogue_.Get(),
                                  KindSettings{.InspectionId = context_.Result.InspectionId});
    if (!attributes)
        throw ReadFault{where + ", column 1: no attribute kind \"" + std::string(values[0]) + "\""};
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int32_t id = columns_[i];
        const AttributeDefinition* definition = catalogue_->FindDefinition(id);
        // A column without a definition is passed over, but its value still counts in the check
        // above.
        if (!definition)
            continue;
        // Value 0 is the kind code, hence i + 1; messages count from one, hence i + 2.
        // INSPECTION_ID, at i = 0, is values[1] and is reported as column 2.
        const ImportedField field = ReadXmlFieldText(definition->GetValueType(), values[i + 1]);
        if (field.reading == ImportedField::Reading::Refused)
            throw ReadFault{where + ", column " + std::to_string(i + 2) + ": \"" + std::string(values[i + 1])
                            + "\" is no " + definition->GetDisplayName()};
        // A field without a value leaves the attribute as it was created. One the kind does not
        // have is not stored, though its text had to be readable.
        if (field.raw && attributes->Has(id))
            attributes->SetAttribute(id, field.raw->Pointer(), false);
    }
    // Must follow the loop: the name may be taken from FILE_LOCATION, which is among the last
    // columns.
    TakeNameFromLocation(*attributes);
    return attributes;
}

bool ImportXML::ReadImportText()
{
    try {
        return ReadImportLines();
    } catch (const ReadFault& fault) {
        failure_ = fault.text;
    } catch (const Exception& problem) {
        failure_ = problem.Message();
    }
    // A fault thrown during the read skips the StopTiming in ReadImportLines, so the timing is
    // ended here.
    StopTiming(HomeFile("Export/TimeStat.txt"));
    return false;
}

bool ImportXML::ReadImportLines()
{
    dataPath_ = WorkFile("Import.txt");
    std::ifstream in(dataPath_, std::ios::binary);
    if (!in) {
        failure_ = "Import.txt cannot be read.";
        return false;
    }
    // With the error code, file_size does not throw; a failure merely turns the percentage off.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(dataPath_, sizeError);
    // A large tree's records take a while to read, and its statistics as long again.
    InfoBox progress("Import From XML Progress Information", "");
    progress.HideStopButton();
    progress.Update("Reading the records converted from " + path_, std::nullopt);
    StartTiming(HomeFile("Export/Timing.txt"));
    IndexTagPlacement placement;
    {
        FuncTimer timer("ALL");
        RecordsShown shown(progress, sizeError ? 0 : size);
        std::string line;
        // The number counts records, so after a field with line ends it falls behind the file's
        // physical lines.
        for (size_t number = 1; ReadImportRecord(in, line); ++number) {
            shown.Record(in);
            if (line.empty())
                continue;
            OwnedPtr<FATFile> attributes = ReadLine(line, number);
            // The first record that is not empty becomes the root, whatever its index tag; later
            // ones are placed by theirs.
            if (placement.HasRoot())
                placement.PlaceByIndexTag(std::move(attributes), Source);
            else
                placement.PlaceRoot(std::move(attributes));
        }
    }
    StopTiming(HomeFile("Export/TimeStat.txt"));
    if (!placement.HasRoot())
        throw Exception("Root Not Found", ExceptionSeverity::Fatal, Source, __LINE__);
    OwnedTree tree = placement.TakeTree();
    // Just file-system trees have their locations checked, and before the hand-over, so one
    // refused location discards the whole tree.
    if (inspectionKind_ == 1)
        if (const auto refused = FindRefusedLocation(*tree.Get()))
            throw ReadFault{*refused};
    progress.Update(std::nullopt, "Summing up the imported tree");
    HandOverImportedResult(std::move(tree), inspectionKind_, ResultOrigin::XmlImport, context_);
    return true;
}

bool ImportXML::Run()
{
    const WindowHandle owner = context_.Owner;
    // Stands outside the try: if it throws, no box is shown and CoUninitialize is not called for a
    // start that failed.
    InitializeComOrThrow(context_.VerboseCom);
    bool imported = false;
    try {
        if (ConvertXml())
            imported = ReadFieldList() && ReadImportText();
    } catch (const ReadFault& fault) {
        failure_ = fault.text;
    } catch (const Exception& problem) {
        failure_ = problem.Message();
    }
    StopTiming(HomeFile("Export/TimeStat.txt"));
    // The library's object must be released while COM is still initialized on this thread.
    component_.Reset();
    CoUninitialize();
    std::string text = (imported ? "Import Completed Successfully From " : "Failed To Import Data From ") + path_;
    if (!imported && !failure_.empty())
        text += "\n\n" + failure_;
    ShowBox("Import XML", text, owner);
    return imported;
}

int RunXmlImport(std::string_view path, CountedRef<AttributeTemplate>& catalogue, const ImportContext& context)
{
    if (path.empty())
        return 1;
    // A failed run has named its cause in its own box; one more would only repeat it.
    ImportXML import(path, context);
    if (!import.Run())
        return 1;
    // Reached on success alone; a failed run or an empty path leaves the caller's catalogue
    // unchanged.
    catalogue = CountedRef<AttributeTemplate>(import.GetTemplate());
    return 0;
}
