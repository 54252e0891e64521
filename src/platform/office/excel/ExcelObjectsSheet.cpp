/*
 * Gives callers a worksheet and what hangs on it: its ranges, its outline setting and its
 * hyperlinks. The objects carry a SheetRef, which joins the application, the workbook and a
 * pointer to the sheet, so a handler can change the sheet, mark the workbook unsaved or make it
 * active without searching for it. RangeOf turns addresses or range objects into the RangeRef that
 * range objects work on. A hyperlink object stores only its place in the sheet's list and looks
 * the link up anew at each call.
 */
#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/ExcelObjects.h"
#include "platform/office/excel/workbook/WorksheetXml.h"

namespace platform::excel {

using namespace platform::com;

namespace {

size_t IndexOf(const SheetRef& ref)
{
    // Sheets are compared by pointer, so a renamed sheet is still found. The result counts from 0,
    // as activeSheet does; the Index property adds 1 for callers.
    const auto& sheets = ref.workbook->book->Sheets();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == ref.sheet)
            return i;
    return 0;
}

// Null when the list has become shorter than the link's place.
const Hyperlink* LinkOf(const HyperlinkTarget& target)
{
    // The pointer leads into the list itself and holds only until the list changes, so handlers
    // use it within one call and do not keep it.
    const auto& links = target.sheet.sheet->hyperlinks;
    return target.index < links.size() ? &links[target.index] : nullptr;
}

void Activate(const SheetRef& ref)
{
    // Both levels are set, because the current sheet is found through the active workbook and then
    // its activeSheet. The sheet's active cell is left alone, unlike in Range.Select, and the
    // workbook does not count as changed.
    ref.workbook->activeSheet = IndexOf(ref);
    ref.application->active = ref.workbook;
}

// Range("A1:B2"), or Range(first cell, last cell) as two addresses or two ranges.
HRESULT RangeOf(WorksheetObject& self, DispatchCall& call)
{
    // Yields the area for a text address or a range object, and nothing for other values, a null
    // object included.
    const auto areaOf = [&](const VARIANT& corner) -> std::optional<CellArea> {
        if (corner.vt == VT_BSTR)
            return ParseArea(BstrToUtf8(corner.bstrVal));
        if (corner.vt == VT_DISPATCH && corner.pdispVal) {
            ComPtr<IDispatch> own;
            // The cast is allowed only because the object has answered to RangeObjectId, which
            // marks it as a RangeObject. An object of another kind fails the query and gives no
            // area. The area is copied out before own releases its reference.
            if (Succeeded(corner.pdispVal->QueryInterface(RangeObjectId, own.PutVoid())))
                return static_cast<RangeObject*>(own.Get())->state.area;
        }
        return std::nullopt;
    };
    std::optional<CellArea> area = areaOf(call.Arg(0));
    if (area && call.Has(1)) {
        // The two corners may come in any order, since the result is the smallest area that holds
        // both. "C5" with "A2" gives rows min(5, 2) = 2 to max(5, 2) = 5 and columns min(3, 1) = 1
        // to 3, which is A2:C5. An unusable second corner also clears the first, so the one check
        // below refuses both cases.
        const std::optional<CellArea> other = areaOf(call.Arg(1));
        if (!other)
            area.reset();
        else
            area = CellArea{
                {std::min(area->first.row, other->first.row), std::min(area->first.column, other->first.column)},
                {std::max(area->last.row, other->last.row), std::max(area->last.column, other->last.column)}};
    }
    if (!area)
        return call.Raise(ExcelApplicationSource, "The address of the range is not valid.");
    // An area over the full height counts as columns and one over the full width as rows, so
    // hiding works on it as it does after EntireColumn or EntireRow. The whole sheet meets both
    // tests and counts as columns, because that test comes first.
    RangeMode mode = RangeMode::Cells;
    if (area->first.row == 1 && area->last.row == MaxRows)
        mode = RangeMode::EntireColumns;
    else if (area->first.column == 1 && area->last.column == MaxColumns)
        mode = RangeMode::EntireRows;
    return ReturnObject<RangeObject>(call, RangeRef{self.state, *area, mode});
}

} // namespace

const DispatchTable<WorksheetObject>& WorksheetObject::Members()
{
    using Self = WorksheetObject;
    static const auto table =
        DispatchTable<Self>()
            .Get(u"Name", 1, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(std::string_view(self.state.sheet->name)));
                     return S_OK;
                 })
            .Put(u"Name", 1, {{u"value", VT_BSTR}},
                 [](Self& self, DispatchCall& call) {
                     return Guarded(call, [&] {
                         // If RenameSheet throws, the next line is not reached and the workbook
                         // keeps its saved state.
                         self.state.workbook->book->RenameSheet(*self.state.sheet, call.Text(0));
                         self.state.workbook->saved = false;
                     });
                 })
            .Get(u"Range", 2, {{u"Cell1", VT_VARIANT}, {u"Cell2", VT_VARIANT, true}}, VT_DISPATCH, &RangeOf)
            .Get(u"Outline", 3, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<OutlineObject>(call, self.state); })
            .Method(u"Select", 4, {{u"Replace", VT_VARIANT, true}}, VT_EMPTY,
                    [](Self& self, DispatchCall&) {
                        Activate(self.state);
                        return S_OK;
                    })
            .Method(u"Activate", 5, {}, VT_EMPTY,
                    [](Self& self, DispatchCall&) {
                        Activate(self.state);
                        return S_OK;
                    })
            .Get(u"Hyperlinks", 6, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<HyperlinksObject>(call, self.state); })
            .Get(u"Index", 7, {}, VT_I4, [](Self& self, DispatchCall& call) {
                call.SetResult(Variant(static_cast<int32_t>(IndexOf(self.state) + 1)));
                return S_OK;
            });
    return table;
}

const DispatchTable<OutlineObject>& OutlineObject::Members()
{
    using Self = OutlineObject;
    static const auto table =
        DispatchTable<Self>()
            .Get(u"SummaryRow", 1, {}, VT_I4,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(int32_t{self.state.sheet->summaryBelow ? 1 : 0}));
                     return S_OK;
                 })
            // 0 (xlAbove) puts the summary rows above their details, 1 (xlBelow) below.
            .Put(u"SummaryRow", 1, {{u"value", VT_I4}}, [](Self& self, DispatchCall& call) {
                // Refused before anything is stored, so a value such as 2 changes neither the
                // setting nor the saved state.
                if (call.I4(0) != 0 && call.I4(0) != 1)
                    return call.Raise(ExcelApplicationSource, "SummaryRow is 0 (above) or 1 (below).");
                self.state.sheet->summaryBelow = call.I4(0) == 1;
                self.state.workbook->saved = false;
                return S_OK;
            });
    return table;
}

const DispatchTable<HyperlinksObject>& HyperlinksObject::Members()
{
    using Self = HyperlinksObject;
    static const auto table =
        DispatchTable<Self>()
            .Method(
                u"Add", 1,
                {{u"Anchor", VT_DISPATCH},
                 {u"Address", VT_BSTR},
                 {u"SubAddress", VT_BSTR, true},
                 {u"ScreenTip", VT_BSTR, true},
                 {u"TextToDisplay", VT_BSTR, true}},
                VT_EMPTY,
                [](Self& self, DispatchCall& call) {
                    ComPtr<IDispatch> anchor;
                    // The null test has to come before the query. As in RangeOf, answering to
                    // RangeObjectId is what makes the cast below valid.
                    if (!call.Dispatch(0) || Failed(call.Dispatch(0)->QueryInterface(RangeObjectId, anchor.PutVoid())))
                        return call.Raise(ExcelApplicationSource, "The anchor of a link is a range.");
                    // This is a reference into the anchor object, so the ComPtr has to stay alive
                    // until the link is set.
                    const RangeRef& range = static_cast<RangeObject*>(anchor.Get())->state;
                    // Compared by pointer: without this test, a range of another sheet would put
                    // the link on the cell with the same coordinates here.
                    if (range.sheet.sheet != self.state.sheet)
                        return call.Raise(ExcelApplicationSource, "The anchor of a link lies on another sheet.");
                    // A file URI the writer would make again is kept as its path, as the
                    // reader keeps it: the path is mostly a cell's text already.
                    const std::string address = call.Text(1);
                    // The link belongs to a single cell, the first of the anchor: an anchor of
                    // B2:D4 puts it on B2. A sub-address or display text that was left out is
                    // passed as an empty string.
                    self.state.sheet->SetHyperlink(
                        range.area.first, IsCanonicalFileUri(address) ? LinkTargetFromAddress(address, "") : address,
                        call.Has(2) ? call.Text(2) : std::string(), call.Has(4) ? call.Text(4) : std::string());
                    self.state.workbook->saved = false;
                    return S_OK;
                })
            .Get(u"Count", 2, {}, VT_I4,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(static_cast<int32_t>(self.state.sheet->hyperlinks.size())));
                     return S_OK;
                 })
            .Get(u"Item", 0, {{u"Index", VT_I4}}, VT_DISPATCH, [](Self& self, DispatchCall& call) {
                const int32_t index = call.I4(0);
                // Links are counted from 1 by callers and from 0 in the list, so with three links
                // 1 to 3 are valid and 3 becomes place 2. The object gets the place and not a
                // pointer, because adding links can move the list in memory.
                if (index < 1 || static_cast<size_t>(index) > self.state.sheet->hyperlinks.size())
                    return call.Raise(ExcelApplicationSource, "The sheet has no such link.", DISP_E_BADINDEX);
                return ReturnObject<HyperlinkObject>(call, HyperlinkTarget{self.state, static_cast<size_t>(index - 1)});
            });
    return table;
}

const DispatchTable<HyperlinkObject>& HyperlinkObject::Members()
{
    using Self = HyperlinkObject;
    static const auto table =
        DispatchTable<Self>()
            // A path is given as its file URI: percent-encoded, so a name that is no UTF-8 survives
            // the automation's UTF-16 text.
            .Get(u"Address", 1, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     const Hyperlink* found = LinkOf(self.state);
                     if (!found)
                         return call.Raise(ExcelApplicationSource, "The link was removed.");
                     // The link holds its target in a form that only the sheet's Text can turn
                     // into characters, which is why the sheet is needed here.
                     const std::string_view target = self.state.sheet.sheet->Text(found->target);
                     // Only a target that begins with a slash is treated as a path and rewritten.
                     // Others, such as a web or mail address, go back as they are stored.
                     call.SetResult(
                         Variant(target.starts_with('/') ? LinkAddressForSave(target, "", true) : std::string(target)));
                     return S_OK;
                 })
            .Get(u"SubAddress", 2, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     const Hyperlink* found = LinkOf(self.state);
                     if (!found)
                         return call.Raise(ExcelApplicationSource, "The link was removed.");
                     call.SetResult(Variant(self.state.sheet.sheet->Text(found->location)));
                     return S_OK;
                 })
            .Get(u"Range", 3, {}, VT_DISPATCH, [](Self& self, DispatchCall& call) {
                const Hyperlink* found = LinkOf(self.state);
                if (!found)
                    return call.Raise(ExcelApplicationSource, "The link was removed.");
                // The link's one cell serves as both corners, which gives an area of a single cell
                // on the link's own sheet.
                return ReturnObject<RangeObject>(call, RangeRef{self.state.sheet, CellArea{found->cell, found->cell}});
            });
    return table;
}

} // namespace platform::excel
