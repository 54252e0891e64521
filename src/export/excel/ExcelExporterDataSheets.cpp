// The data sheets of the Excel export: the header rows, the node rows in 100-row batches handed
// over in one call per sheet, links, shading, borders and outline groups of the nested sheet.
#include <algorithm>

#include "export/excel/ExcelExporter.h"
#include "export/excel/ExcelLayout.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/kinds/FileKind.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "model/tree/TreeIterator.h"
#include "model/values/PropertyValue.h"
#include "platform/box/Heartbeat.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/text/AsciiCase.h"
#include "shared/log/Exception.h"

using namespace platform::com;

namespace {

// Fills the nested and raw data sheets from the node tree, one row per visited node below
// dataHeaderRow. DumpData writes the headers first; WriteDataSheets then counts the nodes and
// walks the tree, filling batchArray through AddBatchRow, PutNodeRow and PutCell, while FlushBatch
// puts each batch on the chosen sheets. A further walk shades and groups the nested sheet and
// keeps its own row count, which must agree with the rows written. SelectSheet and SetRange set
// the current sheet and range that later calls work on, so their order matters. The marker cells
// follow the walks because they need the final rowsWritten.
constexpr int32_t BatchRows = 100;
// Counted in characters, not bytes. PutNodeRow adds its apostrophe after the cut, so a full text
// is handed over as 1024 characters.
constexpr size_t MaxCellCharacters = 1023;
// Indexed by shade level minus 1: level 1 takes 27, level 8 takes 38. ShadeFolderRow turns away
// other levels, which keeps the index in range.
constexpr int16_t ShadeColors[8] = {27, 36, 40, 35, 39, 48, 37, 38};

// Counts the nodes whose flag is clear.
class ExcelNodeCounter : public TreeIteratorDFS {
public:
    explicit ExcelNodeCounter(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override
    {
        // ExcelRawDataVisitor makes no such test, so this count may be lower than the number of
        // rows written; here it serves to pace the progress bar.
        if (GetCurrent()->GetFlag() == 0)
            ++counted;
    }
    int32_t counted = 0;
};

// Hands every node's attribute object to the batch, in depth-first pre-order.
class ExcelRawDataVisitor : public TreeIteratorDFS {
public:
    ExcelRawDataVisitor(TreeNode* root, ExcelExporter& exporter) : TreeIteratorDFS(root, &exporter), exporter_(exporter)
    {}
    void Visit() override { exporter_.AddBatchRow(GetCurrent()->GetAttributes()); }
    bool WrapUp() override
    {
        // The rows after the last full hundred are still waiting in batchArray when the walk ends,
        // and this flush puts them on the sheets.
        exporter_.FinishBatches();
        return TreeIteratorDFS::WrapUp();
    }

private:
    ExcelExporter& exporter_;
};

// Shades folder and mail rows and groups the rows below each node of depth 0 to 6.
class ExcelNestedSheetVisitor : public TreeIteratorDFS {
public:
    ExcelNestedSheetVisitor(TreeNode* root, ExcelExporter& exporter)
        : TreeIteratorDFS(root, &exporter), exporter_(exporter), row_(exporter.DataHeaderRow() + 1)
    {}
    void Visit() override
    {
        ++row_;
        platform::box::Beat();
    }
    // Enters one level down. The row noted here is the first of the new level, and OnLeaveUp
    // closes the group that begins at it.
    void OnDescend(TreeNode* child) override
    {
        ++depth_;
        // Excel outlines hold eight levels, which leaves room for seven nested groups. Deeper
        // nodes keep their rows but get no group of their own.
        if (depth_ >= 1 && depth_ <= 7)
            start_[depth_] = row_;
        if (child->GetKind() > NodeKind::Leaf)
            exporter_.ShadeFolderRow(row_, depth_ + 1);
    }
    void OnSibling(TreeNode* sibling) override
    {
        if (sibling->GetKind() > NodeKind::Leaf)
            exporter_.ShadeFolderRow(row_, depth_ + 1);
    }
    // Closes the level being left. With the header in row 1 and a root holding two leaves,
    // start_[1] is 3 and row_ is 5 after both visits, so rows 3 to 4 are grouped below the root's
    // row 2.
    void OnLeaveUp(TreeNode*) override
    {
        // The top level has no group to close, and depth_ stays at 0.
        if (depth_ == 0)
            return;
        if (depth_ >= 1 && depth_ <= 7) {
            exporter_.GroupRows(start_[depth_], row_ - 1);
            start_[depth_] = 0;
        }
        --depth_;
    }

private:
    ExcelExporter& exporter_;
    // Row of the next node to be visited. OnDescend and OnSibling shade this row for the node they
    // are given, so they count on running before Visit moves it on.
    int32_t row_;
    // Starts at -1 so that the first descent makes it 0 and shades at level 1.
    int32_t depth_ = -1;
    int32_t start_[8] = {};
};

// At most 1023 characters, never splitting one.
void CutToCharacters(std::string& text, size_t characters)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 continuation byte belongs to the character before it and is not counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // This lead byte begins the first character too many, so the text ends just before it.
        // With a limit of 2, "aéb" is cut at byte 3 and stays "aé".
        if (count++ == characters) {
            text.resize(i);
            return;
        }
    }
}

// A body's line ends as a cell writes them: LF alone.
std::string CellLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF kept, while a lone CR becomes LF:
        // "a\r\nb\rc" gives "a\nb\nc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

} // namespace

// Gives the text of one attribute as a cell takes it. A null attribute object or a missing value
// gives an empty string, so callers need no check of their own. Outside a mail body each CR and
// each LF becomes a space, so a CR LF pair leaves two.
std::string ExcelExporter::NodeText(FATFile* attributes, int32_t id) const
{
    const PropertyValue* value = attributes ? attributes->GetValue(id) : nullptr;
    if (!value)
        return {};
    std::string text = id == MAIL_BODY ? CellLines(value->GetText(false)) : value->GetText(false);
    // A cell keeps a TAB; only a body's lines stay lines.
    std::replace_if(
        text.begin(), text.end(), [id](char c) { return id != MAIL_BODY && (c == '\r' || c == '\n'); }, ' ');
    CutToCharacters(text, MaxCellCharacters);
    return text;
}

// The headers must be in place before the rows, and the text format of column A waits until
// rowsWritten is known. The results of the steps are not passed on: the return value is true in
// every case.
bool ExcelExporter::DumpData()
{
    if (nestedSheet) {
        WriteHeaderRow(2);
        SaveCheckpoint();
        SelectSheet(2);
        ComPtr<IDispatch> outline;
        if (GetObject(currentSheet.Get(), u"Outline", outline))
            Put(outline.Get(), u"SummaryRow", Variant(int16_t{0}));
    }
    if (rawSheet) {
        WriteHeaderRow(3);
        SaveCheckpoint();
    }
    if (nestedSheet || rawSheet) {
        WriteDataSheets();
        SaveCheckpoint();
    }
    if (nestedSheet && rowsWritten > 0) {
        SelectSheet(2);
        SetTextFormat(dataHeaderRow, dataHeaderRow + rowsWritten);
    }
    return true;
}

// Selected attributes come first, then the four fixed columns, then the object type. With 3
// selected attributes the fixed ones take columns 4 to 7 and the object type column 8, the same
// places PutNodeRow fills, so both must change together.
bool ExcelExporter::WriteHeaderRow(int sheet)
{
    SelectSheet(sheet);
    const int32_t h = dataHeaderRow;
    int32_t column = 1;
    try {
        for (SelectedAttributeCursor& cursor = document->Template->ResetCursor();
             cursor.GetDefinition() && column <= columnCount; cursor.Advance(), ++column) {
            SetRange(CellAddress(column, h));
            Put(currentRange.Get(), u"ColumnWidth", Variant(cursor.GetDefinition()->GetColumnWidth()));
            Put(currentRange.Get(), u"Value", Variant(std::string_view(cursor.GetDefinition()->GetDisplayName())));
        }
    } catch (const Exception&) {
    }
    WriteFixedHeaders(sheet, column);
    WriteObjectTypeHeader(sheet, column + 4);
    SetRange(CellAddress(1, h) + ":" + CellAddress(columnCount, h));
    ComPtr<IDispatch> font;
    if (GetObject(currentRange.Get(), u"Font", font)) {
        Put(font.Get(), u"FontStyle", Variant("BOLD"));
        Put(font.Get(), u"Size", Variant(int16_t{8}));
    }
    PutOnRangeMember(u"Interior", u"ColorIndex", Variant(int16_t{3}));
    return true;
}

void ExcelExporter::WriteFixedHeaders(int sheet, int32_t column)
{
    SelectSheet(sheet);
    // The order must match the first four entries of `fixed` in PutNodeRow. The column moves on
    // before the definition is checked, so a missing definition leaves a blank header and does not
    // shift the ones after it.
    for (const int32_t id : {FILE_TYPE, FILE_LOCATION, INDEX_TAG, DO_IMPOSE}) {
        const AttributeDefinition* definition = document->Template->FindDefinition(id);
        SetRange(CellAddress(column++, dataHeaderRow));
        if (!definition)
            continue;
        Put(currentRange.Get(), u"ColumnWidth", Variant(definition->GetColumnWidth()));
        // A chosen column has the header already: the import's copy of it is not named twice.
        if (!document->Template->IsSelected(id))
            Put(currentRange.Get(), u"Value", Variant(std::string_view(definition->GetDisplayName())));
    }
}

void ExcelExporter::WriteObjectTypeHeader(int sheet, int32_t column)
{
    SelectSheet(sheet);
    SetRange(CellAddress(column, dataHeaderRow));
    Put(currentRange.Get(), u"ColumnWidth", Variant(int32_t{20}));
    Put(currentRange.Get(), u"Value", Variant("Object Type"));
}

void ExcelExporter::SetTextFormat(int32_t firstRow, int32_t lastRow)
{
    SetRange(CellAddress(1, firstRow) + ":" + CellAddress(1, lastRow));
    Put(currentRange.Get(), u"NumberFormat", Variant("@"));
}

// A fresh array for each batch leaves every element empty, so a cell that PutNodeRow skips cannot
// show a value from the batch before. Both lower bounds are 1, which is why rows and columns count
// from 1 in PutCell.
void ExcelExporter::NewBatchArray()
{
    batchArray.Clear();
    const SAFEARRAYBOUND bounds[2] = {{BatchRows, 1}, {static_cast<uint32_t>(columnCount), 1}};
    batchArray.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    batchArray.vt = VT_ARRAY | VT_VARIANT;
}

bool ExcelExporter::WriteDataSheets()
{
    if (!root)
        return false;
    NewBatchArray();
    lastBatch = false;
    // A batchStartRow of 0 means not set yet; the first FlushBatch replaces it with the row below
    // the header.
    rowsInBatch = batchStartRow = rowsWritten = batchesFlushed = 0;
    batchBuffer.clear();
    StepProgress(true);
    ExcelRawDataVisitor(root, *this).Run();
    if (nestedSheet) {
        SelectSheet(2);
        ExcelNestedSheetVisitor(root, *this).Run();
        WriteDataMarkers();
    }
    if (rawSheet) {
        SelectSheet(3);
        WriteDataMarkers();
    }
    if (nestedSheet) {
        SelectSheet(2);
        // Freezing works on the active window at its selected cell, so the sheet and then A2 have
        // to be selected first. Row 1 then stays in view.
        Call(currentSheet.Get(), u"Select");
        SetRange("A2");
        Call(currentRange.Get(), u"Select");
        ComPtr<IDispatch> window;
        if (GetObject(application.Get(), u"ActiveWindow", window))
            Put(window.Get(), u"FreezePanes", Variant(true));
    }
    return true;
}

void ExcelExporter::AddBatchRow(FATFile* attributes)
{
    // The bar moves once a batch or less often: each row is a beat so the window is drawn between.
    platform::box::Beat();
    // Rows are counted even when the attribute object is null or PutNodeRow fails. This keeps
    // batchBuffer in step with the sheet rows for AddHyperlinks, and the sheet rows in step with
    // the node count of ExcelNestedSheetVisitor.
    batchBuffer.push_back(attributes);
    ++rowsInBatch;
    ++rowsWritten;
    PutNodeRow(attributes, rowsInBatch);
    // A full batch is flushed even when its last row failed, so no batch passes 100 rows.
    if (rowsInBatch == BatchRows)
        FlushBatch();
}

// Also runs when the last batch was just full: 200 nodes are flushed at 100 and 200, and this
// third flush writes no rows but still makes the final progress step.
void ExcelExporter::FinishBatches()
{
    lastBatch = true;
    FlushBatch();
}

bool ExcelExporter::PutNodeRow(FATFile* attributes, int32_t rowInBatch)
{
    int32_t column = 1;
    try {
        for (SelectedAttributeCursor& cursor = document->Template->ResetCursor(); cursor.GetDefinition();
             cursor.Advance(), ++column) {
            const AttributeDefinition& definition = *cursor.GetDefinition();
            const std::string text =
                attributes && attributes->Has(definition.GetId()) ? NodeText(attributes, definition.GetId()) : "";
            if (text.empty())
                continue;
            // Excel takes a leading apostrophe as the mark of a text cell, so "007" keeps its
            // zeros and "=A1" is no formula. Other value types go without it and Excel may read
            // them as numbers or dates.
            if (!PutCell(definition.GetValueType() == PropertyType::Text ? "'" + text : text, rowInBatch, column))
                return false;
        }
    } catch (const Exception&) {
    }
    // These five follow the selected attributes, so columnCount must be at least their number plus
    // 5; otherwise PutCell meets an index outside the array and the row stops there.
    const std::string fixed[5] = {NodeText(attributes, FILE_TYPE), NodeText(attributes, FILE_LOCATION),
                                  NodeText(attributes, INDEX_TAG), NodeText(attributes, DO_IMPOSE),
                                  attributes ? std::to_string(attributes->GetKind()) : std::string()};
    for (const std::string& text : fixed)
        if (!PutCell("'" + text, rowInBatch, column++))
            return false;
    return true;
}

bool ExcelExporter::PutCell(std::string_view text, int32_t rowInBatch, int32_t column)
{
    const int32_t index[2] = {rowInBatch, column};
    const Variant value(text);
    if (Failed(SafeArrayPutElement(batchArray.parray, index, &value))) {
        InternalProblem("Failed to put data into safe array.");
        return false;
    }
    return true;
}

// Puts the batch on each chosen sheet and starts the next one. With the header in row 1 and 250
// rows, the three flushes cover rows 2 to 101, 102 to 201 and 202 to 251.
bool ExcelExporter::FlushBatch()
{
    ++batchesFlushed;
    if (batchStartRow == 0)
        batchStartRow = dataHeaderRow + 1;
    if (rowsInBatch > 0) {
        const int32_t lastRow = dataHeaderRow + rowsWritten;
        const std::string address = CellAddress(1, batchStartRow) + ":" + CellAddress(columnCount, lastRow);
        if (nestedSheet) {
            SelectSheet(2);
            SetRange(address);
            // The array always has 100 rows. For a shorter last batch the range is smaller, and
            // Excel takes just the upper rows that fit it.
            Put(currentRange.Get(), u"Value", batchArray);
            const int32_t link = EffectiveHyperlinkType();
            if (link == 2)
                ClearHyperlinkBase();
            // Has to run before batchBuffer is cleared below, since the links are made from the
            // attribute objects in it.
            AddHyperlinks(batchStartRow, lastRow, link != 0);
        }
        if (rawSheet) {
            SelectSheet(3);
            SetRange(address);
            Put(currentRange.Get(), u"Value", batchArray);
        }
        SaveCheckpoint();
    }
    NewBatchArray();
    batchStartRow += rowsInBatch;
    rowsInBatch = 0;
    batchBuffer.clear();
    StepProgress(false);
    // Marks the workbook as having no unsaved changes, so Excel does not ask about saving when it
    // closes.
    Put(workbook.Get(), u"Saved", Variant(int32_t{1}));
    return true;
}

// `firstRow` must be the first row of the pending batch, because a row's attribute object is found
// by its distance from it. An Exception ends the links of this batch, but the rows are already on
// the sheet and the export goes on.
bool ExcelExporter::AddHyperlinks(int32_t firstRow, int32_t lastRow, bool linksOn)
{
    if (!linksOn)
        return true;
    try {
        ComPtr<IDispatch> links;
        GetObject(currentSheet.Get(), u"Hyperlinks", links);
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            FATFile* attributes = batchBuffer.at(static_cast<size_t>(row - firstRow));
            if (!attributes || attributes->GetKind() == FileKind::VirtualFolder)
                continue;
            // On Linux a FILE_NAME ending in ":" is a name like any other: the link is its path,
            // FILE_LOCATION's own bytes (a TAB or a byte that is no UTF-8 kept) as a file URI,
            // which is ASCII and so passes the automation's UTF-16 text unchanged.
            const PropertyValue* location = attributes->GetValue(FILE_LOCATION);
            const std::string address =
                platform::excel::LinkAddressForSave(location ? location->GetText() : std::string(), "", true);
            SetRange(CellAddress(1, row) + ":" + CellAddress(1, row));
            Call(links.Get(), u"Add", {Variant(currentRange.Get()), Variant(address)});
        }
    } catch (const Exception&) {
    }
    return true;
}

// Excel resolves relative link addresses against this document property. The properties are
// searched by name from the last to the first, and a property that cannot be read is passed over.
bool ExcelExporter::ClearHyperlinkBase()
{
    try {
        ComPtr<IDispatch> properties;
        Variant count;
        if (!GetObject(workbook.Get(), u"BuiltinDocumentProperties", properties)
            || !Get(properties.Get(), u"Count", count))
            return true;
        for (int32_t n = count.lVal; n >= 1; --n) {
            ComPtr<IDispatch> property;
            Variant name;
            if (!GetObject(properties.Get(), u"Item", property, {Variant(n)}) || !Get(property.Get(), u"Name", name))
                continue;
            if (name.vt == VT_BSTR
                && platform::text::EqualsIgnoreAsciiCase(BstrToUtf8(name.bstrVal), "Hyperlink base")) {
                Put(property.Get(), u"Value", Variant(" "));
                break;
            }
        }
    } catch (const Exception&) {
    }
    return true;
}

bool ExcelExporter::ShadeFolderRow(int32_t row, int32_t shadeLevel)
{
    // Nodes deeper than the eight colors keep a plain row without borders.
    if (shadeLevel < 1 || shadeLevel > 8)
        return false;
    try {
        SetRange(CellAddress(1, row) + ":" + CellAddress(columnCount, row));
        PutOnRangeMember(u"Interior", u"ColorIndex", Variant(ShadeColors[shadeLevel - 1]));
        DrawRowBorders(row, shadeLevel);
    } catch (const Exception&) {
    }
    return true;
}

bool ExcelExporter::DrawRowBorders(int32_t row, int32_t shadeLevel)
{
    try {
        SetRange(CellAddress(1, row) + ":" + CellAddress(columnCount, row));
        ComPtr<IDispatch> rows, inside;
        if (GetObject(currentRange.Get(), u"Rows", rows)
            && GetObject(rows.Get(), u"Borders", inside, {Variant(int16_t{11})})) {
            // The lines between the cells differ for level 1, while the frame around the row is
            // the same for each level.
            Put(inside.Get(), u"LineStyle", Variant(int16_t(shadeLevel == 1 ? 4 : -4118)));
            Put(inside.Get(), u"Weight", Variant(int16_t(shadeLevel == 1 ? -4138 : 2)));
        }
        Call(currentRange.Get(), u"BorderAround",
             {Variant(int16_t{1}), Variant(int16_t{-4138}), Variant(int16_t{-4105})});
    } catch (const Exception&) {
    }
    return true;
}

void ExcelExporter::StepProgress(bool counting)
{
    if (counting) {
        ExcelNodeCounter counter(root);
        counter.Run();
        countedNodes = counter.counted;
        if (!progress)
            return;
        // Rounded up, so 250 nodes make 3 batches and a step of 33. Above 100 batches the step is
        // 1 and flushes share it: 25,000 nodes make 250 batches and an interval of 3.
        const int32_t batches = (countedNodes + BatchRows - 1) / BatchRows;
        int32_t step = 100;
        progressInterval = 1;
        if (batches > 100) {
            step = 1;
            progressInterval = (batches + 99) / 100;
        } else if (batches > 0) {
            step = 100 / batches;
        }
        // With no counted node there is nothing to pace: the one step at counting fills the bar.
        progress->SetRange(0, 100);
        progress->SetStep(step);
        progress->StepIt();
        return;
    }
    if (!progress)
        return;
    // FlushBatch has already counted the current batch. With an interval of 3 the bar moves after
    // flushes 2, 5, 8 and so on, and the last flush moves it in any case.
    if (lastBatch || ((batchesFlushed + 1) % progressInterval == 0 && batchesFlushed + 1 >= progressInterval))
        progress->StepIt();
}
