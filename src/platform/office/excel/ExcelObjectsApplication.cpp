/*
 * Serves the top of the Excel object tree to COM callers: the application, its workbooks and its
 * window, all working on one shared ApplicationState. A call reaches its handler through the
 * static table of its class; the handler reads its arguments from the DispatchCall, works on the
 * state, and returns a value or a child object that carries the state along. AddWorkbook puts
 * workbooks into the list and CloseAll empties it. Code that needs the current workbook asks for
 * it at the time of the call, through Active or RequireActive.
 */
#include <filesystem>

#include "platform/office/excel/ExcelAutomation.h"
#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/ExcelObjects.h"

namespace platform::excel {

using namespace platform::com;

namespace {

// The application object made by CoCreateInstance starts its own state.
class CreatedApplication {
public:
    static HRESULT Create(const IID& iid, void** object)
    {
        return CreateObject<ApplicationObject>(iid, object, std::make_shared<ApplicationState>());
    }
};

// Throws instead of returning null, so the result can be used at once, but a caller has to run it
// inside Guarded, as the handlers below do.
std::shared_ptr<WorkbookState> RequireActive(const ApplicationState& application)
{
    auto active = application.Active();
    if (!active)
        throw ExcelError("No workbook is open.");
    return active;
}

// The reset is needed because active is a weak pointer: an object that a caller still holds can
// keep a workbook alive, and Active would go on returning it although it has left the list. The
// settings and newBooks keep their values.
void CloseAll(ApplicationState& application)
{
    application.workbooks.clear();
    application.active.reset();
}

std::shared_ptr<WorkbookState> AddWorkbook(ApplicationState& application, std::unique_ptr<Workbook> book,
                                           std::string path)
{
    auto state = std::make_shared<WorkbookState>();
    state->book = std::move(book);
    // The path "/data/report.xls" gives the name "report.xls". Without a path the counter is
    // raised first, so the names run "Book1", "Book2", and closing books does not turn it back.
    // The name has to be worked out before path is moved from.
    state->name = path.empty() ? "Book" + std::to_string(++application.newBooks)
                               : std::filesystem::path(path).filename().string();
    state->path = std::move(path);
    application.workbooks.push_back(state);
    application.active = state;
    return state;
}

HRESULT AddNew(WorkbooksObject& self, DispatchCall& call)
{
    // CreateNew runs before the body of AddWorkbook, so when it fails neither the list nor the
    // counter has changed, and hr goes back before the null pointer in added could be wrapped.
    std::shared_ptr<WorkbookState> added;
    if (const HRESULT hr = Guarded(
            call, [&] { added = AddWorkbook(*self.state, Workbook::CreateNew(self.state->sheetsInNewWorkbook), {}); });
        Failed(hr))
        return hr;
    return ReturnObject<WorkbookObject>(call, WorkbookTarget{self.state, added});
}

} // namespace

std::shared_ptr<WorkbookState> ApplicationState::Active() const
{
    // The lock gives null when active was never set, was reset, or its workbook is gone. The last
    // workbook in the list then takes its place, and null comes back only when the list is empty.
    if (auto active = this->active.lock())
        return active;
    return workbooks.empty() ? nullptr : workbooks.back();
}

const DispatchTable<ApplicationObject>& ApplicationObject::Members()
{
    using Self = ApplicationObject;
    // Built once, on the first call. The handlers capture nothing and get their object as self, so
    // one table serves all objects of the class. A property that can be read and written has a Get
    // and a Put under the same name and number.
    static const auto table =
        DispatchTable<Self>()
            .Get(u"DisplayAlerts", 1, {}, VT_BOOL,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(self.state->displayAlerts));
                     return S_OK;
                 })
            .Put(u"DisplayAlerts", 1, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     self.state->displayAlerts = call.Bool(0);
                     return S_OK;
                 })
            .Get(u"SheetsInNewWorkbook", 2, {}, VT_I4,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(self.state->sheetsInNewWorkbook));
                     return S_OK;
                 })
            .Put(u"SheetsInNewWorkbook", 2, {{u"value", VT_I4}},
                 [](Self& self, DispatchCall& call) {
                     // Checked before it is stored, because AddNew passes the number on to
                     // Workbook::CreateNew as it stands. 1 and 255 are accepted; 0 and 256 raise
                     // an error and leave the old setting.
                     if (call.I4(0) < 1 || call.I4(0) > 255)
                         return call.Raise(ExcelApplicationSource, "A new workbook has 1 to 255 sheets.");
                     self.state->sheetsInNewWorkbook = call.I4(0);
                     return S_OK;
                 })
            .Get(u"Workbooks", 3, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<WorkbooksObject>(call, self.state); })
            .Get(u"Worksheets", 4, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) {
                     std::shared_ptr<WorkbookState> active;
                     if (const HRESULT hr = Guarded(call, [&] { active = RequireActive(*self.state); }); Failed(hr))
                         return hr;
                     return ReturnObject<WorksheetsObject>(call, WorkbookTarget{self.state, active});
                 })
            .Get(u"ActiveWorkbook", 5, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) {
                     // With no workbook open the call succeeds without setting a result.
                     // Worksheets raises an error in that case, as it has no workbook to build its
                     // object on.
                     if (auto active = self.state->Active())
                         return ReturnObject<WorkbookObject>(call, WorkbookTarget{self.state, active});
                     return S_OK;
                 })
            .Get(u"ActiveWindow", 6, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<WindowObject>(call, self.state); })
            .Get(u"Version", 7, {}, VT_BSTR,
                 [](Self&, DispatchCall& call) {
                     call.SetResult(Variant("11.0"));
                     return S_OK;
                 })
            .Method(u"Quit", 8, {}, VT_EMPTY,
                    [](Self& self, DispatchCall&) {
                        // Only the workbooks go. The application object can still be used, and a
                        // later Workbooks.Add fills the same list again.
                        CloseAll(*self.state);
                        return S_OK;
                    })
            .Get(u"Visible", 9, {}, VT_BOOL,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(self.state->visible));
                     return S_OK;
                 })
            .Put(u"Visible", 9, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     self.state->visible = call.Bool(0);
                     return S_OK;
                 })
            .Get(u"Name", 10, {}, VT_BSTR, [](Self&, DispatchCall& call) {
                call.SetResult(Variant("Microsoft Excel"));
                return S_OK;
            });
    return table;
}

const DispatchTable<WorkbooksObject>& WorkbooksObject::Members()
{
    using Self = WorkbooksObject;
    static const auto table =
        DispatchTable<Self>()
            .Method(u"Add", 1, {{u"Template", VT_VARIANT, true}}, VT_DISPATCH, &AddNew)
            .Get(u"Add", 1, {{u"Template", VT_VARIANT, true}}, VT_DISPATCH, &AddNew)
            .Method(u"Open", 2,
                    {{u"Filename", VT_BSTR},
                     {u"UpdateLinks", VT_VARIANT, true},
                     {u"ReadOnly", VT_VARIANT, true},
                     {u"Format", VT_VARIANT, true},
                     {u"Password", VT_VARIANT, true}},
                    VT_DISPATCH,
                    [](Self& self, DispatchCall& call) {
                        const std::string path = call.Text(0);
                        std::shared_ptr<WorkbookState> opened;
                        if (const HRESULT hr = Guarded(
                                call,
                                [&] {
                                    // Both paths are made absolute and rid of "." and ".." parts,
                                    // so "/data/./a.xls" and "/data/old/../a.xls" both compare as
                                    // "/data/a.xls". The comparison is of path text and does not
                                    // follow symbolic links. Workbooks without a path have nothing
                                    // to compare and are passed over.
                                    const auto wanted = std::filesystem::absolute(path).lexically_normal();
                                    for (const auto& open : self.state->workbooks)
                                        if (!open->path.empty()
                                            && std::filesystem::absolute(open->path).lexically_normal() == wanted)
                                            opened = open;
                                    // A file that is already open is not read again: the caller
                                    // gets the same WorkbookState, with the changes made to it so
                                    // far.
                                    if (!opened)
                                        opened = AddWorkbook(*self.state, Workbook::Open(path), path);
                                    // AddWorkbook has already done this for a new entry; the line
                                    // matters for a file that was open before and now becomes
                                    // active again.
                                    self.state->active = opened;
                                });
                            Failed(hr))
                            return hr;
                        return ReturnObject<WorkbookObject>(call, WorkbookTarget{self.state, opened});
                    })
            .Method(u"Close", 3, {}, VT_EMPTY,
                    [](Self& self, DispatchCall&) {
                        CloseAll(*self.state);
                        return S_OK;
                    })
            .Get(u"Count", 4, {}, VT_I4,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(static_cast<int32_t>(self.state->workbooks.size())));
                     return S_OK;
                 })
            .Get(u"Item", 0, {{u"Index", VT_I4}}, VT_DISPATCH, [](Self& self, DispatchCall& call) {
                const int32_t index = call.I4(0);
                // Callers count from 1. The test for less than 1 comes first, so a negative index
                // is never turned into a huge size_t. With two workbooks open, 1 and 2 are served,
                // while 0 and 3 raise DISP_E_BADINDEX.
                if (index < 1 || static_cast<size_t>(index) > self.state->workbooks.size())
                    return call.Raise(ExcelApplicationSource, "Subscript out of range.", DISP_E_BADINDEX);
                return ReturnObject<WorkbookObject>(
                    call, WorkbookTarget{self.state, self.state->workbooks[static_cast<size_t>(index - 1)]});
            });
    return table;
}

const DispatchTable<WindowObject>& WindowObject::Members()
{
    using Self = WindowObject;
    static const auto table =
        DispatchTable<Self>()
            .Put(u"FreezePanes", 1, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     return Guarded(call, [&] {
                         // The window keeps no sheet of its own and acts on the one that is active
                         // now. A caller first selects a cell, say B3 through Range.Select, and
                         // setting FreezePanes then stores B3 in frozenAt.
                         const auto active = RequireActive(*self.state);
                         Worksheet& sheet = *active->book->Sheets().at(active->activeSheet);
                         // Excel freezes above and left of the active cell; at A1 there is nothing to freeze.
                         if (call.Bool(0) && !(sheet.activeCell == CellRef{1, 1}))
                             sheet.frozenAt = sheet.activeCell;
                         else
                             sheet.frozenAt.reset();
                     });
                 })
            .Get(u"FreezePanes", 1, {}, VT_BOOL, [](Self& self, DispatchCall& call) {
                return Guarded(call, [&] {
                    const auto active = RequireActive(*self.state);
                    call.SetResult(Variant(active->book->Sheets().at(active->activeSheet)->frozenAt.has_value()));
                });
            });
    return table;
}

BuiltInClassRegistration RegisterExcelApplicationClass()
{
    return RegisterBuiltInClass(
        {ExcelApplicationClassId, ExcelApplicationProgId, "Excel application", &CreatedApplication::Create});
}

} // namespace platform::excel
