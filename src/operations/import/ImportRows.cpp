/*
 * Reads an exported workbook through an ImportRowSource and builds its tree. The calls depend on
 * each other: CheckMarkers reads the counts, ReadFieldList fixes the column layout, ReadLinks
 * collects paths by row, and ReadTree then turns each data row into a node and places it. A
 * workbook that breaks the format throws Refusal with a code and a place, while an unreadable cell
 * throws Exception from the source. An empty required cell ends the data instead of failing.
 */
#include "operations/import/ImportRows.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/IndexTagPlacement.h"
#include "operations/import/ImportExcelErrors.h"
#include "operations/import/ImportFields.h"
#include "operations/import/ImportedLocations.h"
#include "operations/import/LinkedNames.h"
#include "platform/office/excel/workbook/CellAddress.h"
#include "platform/text/PercentEncoding.h"
#include "shared/log/Exception.h"

using namespace platform::com;

namespace {

constexpr const char* Source = "ImportExcel";
constexpr int32_t FieldListRow = 17;
// These are the column and row limits of an Excel sheet; they also bound the loops below.
constexpr int32_t LastColumn = 16384;
constexpr int32_t LastRow = 1048576;

std::string TextOf(const ImportedField& field)
{
    if (!field.raw)
        return {};
    const auto* text = std::get_if<std::string>(&field.raw->Get());
    return text ? *text : std::string();
}

} // namespace

std::string ImportCellName(int32_t row, int32_t column)
{
    return platform::excel::ColumnLetters(static_cast<uint32_t>(column)) + std::to_string(row);
}

ImportRows::ImportRows(ImportRowSource& source, AttributeTemplate& catalogue, KindSettings settings)
    : source_(source), catalogue_(catalogue), settings_(std::move(settings))
{}

void ImportRows::Fail(int32_t code, const std::string& detail)
{
    throw Refusal{code, detail};
}

// A data row of sheet 2 is read whole, with one call for its n + 5 cells. The value stays until
// the next read: a text cell is not copied once more.
const Variant& ImportRows::ReadValue(int sheet, int32_t row, int32_t column)
{
    // Whole-row reading starts only once ReadFieldList has set tailBase_. The markers are read
    // earlier, while it is still 5, so they go cell by cell.
    if (sheet == 2 && row >= 2 && tailBase_ > 5 && column >= 1 && column <= tailBase_) {
        if (cachedRow_ != row) {
            rowValues_ = source_.DataRow(row, tailBase_);
            // The resize keeps the index below valid even if the source gives fewer cells than
            // asked for.
            rowValues_.resize(static_cast<size_t>(tailBase_));
            cachedRow_ = row;
        }
        return rowValues_[static_cast<size_t>(column - 1)];
    }
    single_ = source_.Cell(sheet, row, column);
    return single_;
}

ImportedField ImportRows::ReadCell(int sheet, int32_t row, int32_t column, uint32_t type)
{
    const Variant& value = ReadValue(sheet, row, column);
    ImportedField field = ReadCellField(type, value);
    // Only an unreadable value is refused; an empty cell comes back as a field without a value,
    // and the caller decides what that means.
    if (field.reading == ImportedField::Reading::Refused)
        Fail(ImportExcelError::InvalidDataType,
             "Sheet " + std::to_string(sheet) + ", cell " + ImportCellName(row, column));
    return field;
}

int32_t ImportRows::ReadMarker(int32_t row, std::string_view columnLetters)
{
    // "DD" is column 108 (4 * 26 + 4).
    const auto column = platform::excel::ParseColumnLetters(columnLetters);
    const ImportedField field = ReadCell(2, row, static_cast<int32_t>(column.value_or(1)), PropertyType::Long);
    // A Long reading holds an int32_t whenever it has a value, so std::get cannot throw here.
    const int32_t value = field.raw ? std::get<int32_t>(field.raw->Get()) : 0;
    // An empty marker and a 0 both count as 1.
    return value == 0 ? 1 : value;
}

void ImportRows::CheckMarkers()
{
    recordCount_ = ReadMarker(1, "DD");
    // A missing count reads as 1 and is refused here, as is a negative one, so RecordCount is at
    // least 2 afterwards.
    if (recordCount_ <= 1)
        Fail(ImportExcelError::NoGroupData, "");
    const int32_t kind = ReadMarker(2, "DD");
    inspectionKind_ = kind == 0 || kind == 1 ? 1 : 2;
    // A missing marker reads as 1 and passes.
    if (ReadMarker(4, "DD") != 1)
        Fail(ImportExcelError::AppendedData, "");
}

void ImportRows::ReadFieldList()
{
    catalogue_.ClearSelected();
    for (int32_t row = FieldListRow; row <= LastRow; ++row) {
        const std::string name = TextOf(ReadCell(1, row, 1, PropertyType::Text));
        // The first row without a name ends the list.
        if (name.empty())
            break;
        const ImportedField code = ReadCell(1, row, 2, PropertyType::Long);
        // A missing type code counts as 0, which makes a new attribute a VT_I4.
        const int32_t id = AddImportField(catalogue_, name, code.raw ? std::get<int32_t>(code.raw->Get()) : 0);
        if (id < 0)
            Fail(ImportExcelError::NotExportData, "Sheet 1, cell A" + std::to_string(row) + ": " + name);
        columns_.push_back(id);
        // Each data row has five more cells after the listed fields, so at most 16379 fields fit.
        if (static_cast<int64_t>(columns_.size()) + 5 > LastColumn)
            Fail(ImportExcelError::NotExportData, "The field list passes the last column XFD.");
    }
    // The first column has to be the name because ReadRow takes an empty cell there as the end of
    // the data and ReadLinks looks for links only there.
    if (columns_.empty() || columns_.front() != FILE_NAME)
        Fail(ImportExcelError::NotExportData, "The field list does not start with \"File Name\".");
    // With 10 fields this is 15: columns 11 to 14 hold FILE_TYPE, FILE_LOCATION, INDEX_TAG and
    // DO_IMPOSE, and column 15 the attribute kind.
    tailBase_ = static_cast<int32_t>(columns_.size()) + 5;
}

// The file links on the names of sheet 2: the export makes them from FILE_LOCATION's bytes, which
// the location cell shows cleaned where they are no UTF-8.
void ImportRows::ReadLinks()
{
    for (const ImportCellLink& link : source_.Links())
        if (link.column == 1)
            if (auto path = platform::text::FileUriPath(link.address))
                linkedPaths_[link.row] = std::move(*path);
}

// false when the cell is empty, which for some columns ends the data; a cell of an empty text
// (the export's form of a missing value) is there but stores nothing.
bool ImportRows::StoreCell(FATFile& attributes, int32_t row, int32_t column, int32_t id, bool allocate)
{
    const AttributeDefinition* definition = catalogue_.FindDefinition(id);
    if (!definition)
        return false;
    const Variant& value = ReadValue(2, row, column);
    if (value.vt == VT_EMPTY)
        return false;
    const ImportedField field = ReadCellField(definition->GetValueType(), value);
    if (field.reading == ImportedField::Reading::Refused)
        Fail(ImportExcelError::InvalidDataType, "Sheet 2, cell " + ImportCellName(row, column));
    // Without `allocate` a value is stored only if the object already has that attribute, so
    // listed columns that do not apply to a row's kind are passed over.
    if (field.raw && (allocate || attributes.Has(id)))
        attributes.SetAttribute(id, field.raw->Pointer(), allocate);
    return true;
}

OwnedPtr<FATFile> ImportRows::ReadRow(int32_t row)
{
    const int32_t n = tailBase_ - 5;
    // An empty result means the end of the data, not an error; ReadTree stops at it.
    if (ReadValue(2, row, 1).vt == VT_EMPTY)
        return {};
    // The kind stands in the last column but is read first, since it decides which object receives
    // the other cells.
    const ImportedField kind = ReadCell(2, row, n + 5, PropertyType::Int);
    OwnedPtr<FATFile> attributes = kind.raw
        ? CreateEmptyFileAttributes(std::get<int32_t>(kind.raw->Get()), &catalogue_, settings_)
        : OwnedPtr<FATFile>();
    if (!attributes)
        Fail(ImportExcelError::InvalidDataType, "Sheet 2, cell " + ImportCellName(row, n + 5) + ": no attribute kind");
    // Only an empty first cell ends the data; gaps in the other listed columns are normal.
    for (int32_t i = 0; i < n; ++i)
        if (!StoreCell(*attributes, row, i + 1, columns_[static_cast<size_t>(i)], false) && i == 0)
            return {};
    if (!StoreCell(*attributes, row, n + 1, FILE_TYPE, true))
        return {};
    StoreCell(*attributes, row, n + 2, FILE_LOCATION, true);
    // This works on the name and location just stored, so it has to follow both cells.
    if (const auto link = linkedPaths_.find(row); link != linkedPaths_.end()) {
        TakeLinkedLocation(*attributes, link->second);
        TakeNameFromLocation(*attributes);
    }
    // An empty cell here also ends the data, and the half-filled object of this row is dropped.
    if (!StoreCell(*attributes, row, n + 3, INDEX_TAG, true) || !StoreCell(*attributes, row, n + 4, DO_IMPOSE, true))
        return {};
    return attributes;
}

OwnedTree ImportRows::ReadTree(const std::function<void()>& rowDone)
{
    IndexTagPlacement placement;
    // The rows end at the first one ReadRow gives nothing for, not at the marker's record count.
    for (int32_t row = 2; row <= LastRow; ++row) {
        OwnedPtr<FATFile> attributes = ReadRow(row);
        if (!attributes)
            break;
        if (rowDone)
            rowDone();
        // The first data row becomes the root, and later rows are placed under it by their index
        // tags, so it must come first.
        if (placement.HasRoot())
            placement.PlaceByIndexTag(std::move(attributes), Source);
        else
            placement.PlaceRoot(std::move(attributes));
    }
    if (!placement.HasRoot())
        throw Exception("Root Not Found", ExceptionSeverity::Fatal, Source, __LINE__);
    OwnedTree tree = placement.TakeTree();
    // Locations are checked only for kind 1, and only once the tree is complete; a refusal drops
    // the whole tree.
    if (inspectionKind_ == 1)
        if (const auto refused = FindRefusedLocation(*tree.Get()))
            Fail(ImportExcelError::InvalidDataType, *refused);
    return tree;
}
