/*
 * Answers the automation calls on a workbook, its sheet collection and its document properties.
 * Each Members function builds a dispatch table whose handlers read and change the shared workbook
 * state behind the object, and return further objects that carry the same state on. A caller thus
 * goes from the workbook to its sheets or properties, and from a property to its value. The saved
 * flag ties the parts together: a successful save sets it, a changed property clears it, and a
 * caller may put it directly. Failures reach the caller either through Raise or as an ExcelError
 * thrown inside Guarded.
 */
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/ExcelObjects.h"
#include "platform/text/AsciiCase.h"

namespace platform::excel {

using namespace platform::com;

namespace {

// A file whose owner may not write it is read-only; Excel does not replace it.
void CheckWritable(const std::string& path)
{
    // A failing stat lets the path through, so SaveAs can create a file that does not exist yet.
    // Only the owner's write bit counts: mode 0444 is refused, 0644 passes.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        throw ExcelError("The file " + path + " is read-only.");
}

// The state is changed only after SaveAs has returned, so a save that throws leaves path, name and
// saved as they were. The Save member passes state.path itself as path; both are then the same
// string, and state.path must not be cleared or changed before the last use of path.
void Save(WorkbookState& state, const std::string& path)
{
    CheckWritable(path);
    state.book->SaveAs(path);
    state.path = path;
    // The name is the last component of the path: "/data/report.xlsx" gives "report.xlsx".
    state.name = std::filesystem::path(path).filename().string();
    state.saved = true;
}

// Takes the workbook out of the application's list and writes nothing to disk. The target keeps
// its own pointer, so the object that was closed still refers to the workbook; closing it again
// finds nothing to erase.
void Close(WorkbookTarget& target)
{
    auto& open = target.application->workbooks;
    std::erase(open, target.workbook);
    // The active workbook is reset only if it is the one being closed; another active workbook
    // stays active.
    if (target.application->active.lock() == target.workbook)
        target.application->active.reset();
}

HRESULT Sheets(WorkbookObject& self, DispatchCall& call)
{
    return ReturnObject<WorksheetsObject>(call, self.state);
}

// A text index is looked up as a sheet name, any other type as a position from 1. The text "2"
// therefore means a sheet named 2, while the number 2 means the second sheet.
HRESULT ItemOfSheets(WorksheetsObject& self, DispatchCall& call)
{
    auto& sheets = self.state.workbook->book->Sheets();
    const VARIANT& index = call.Arg(0);
    Worksheet* found = nullptr;
    if (index.vt == VT_BSTR) {
        const std::string name = BstrToUtf8(index.bstrVal);
        // The loop runs to the end, so if several names are equal apart from ASCII case the last
        // one is taken.
        for (auto& sheet : sheets)
            if (platform::text::EqualsIgnoreAsciiCase(sheet->name, name))
                found = sheet.get();
    } else {
        // With three sheets, 1 to 3 map to elements 0 to 2, while 0 and 4 leave found null.
        // Testing for at least 1 before the cast keeps a negative number from becoming a huge
        // size_t.
        Variant number;
        if (Succeeded(VariantChangeType(&number, &index, 0, VT_I4)) && number.lVal >= 1
            && static_cast<size_t>(number.lVal) <= sheets.size())
            found = sheets[static_cast<size_t>(number.lVal) - 1].get();
    }
    if (!found)
        return call.Raise(ExcelApplicationSource, "Subscript out of range.", DISP_E_BADINDEX);
    // The sheet is a plain pointer to an element that the book's list owns, so the workbook
    // travels with it in the SheetRef.
    return ReturnObject<WorksheetObject>(call, SheetRef{self.state.application, self.state.workbook, found});
}

// Finds a property by name or by position from 1, and returns it in the spelling of the table
// rather than the caller's. Later reads and writes of the property thus use one spelling, whatever
// case was asked for. The caller must test found before it uses the result.
std::string PropertyName(const VARIANT& index, DispatchCall& call, bool& found)
{
    const auto& names = Workbook::PropertyNames();
    found = true;
    if (index.vt == VT_BSTR) {
        const std::string name = BstrToUtf8(index.bstrVal);
        for (const auto known : names)
            if (platform::text::EqualsIgnoreAsciiCase(known, name))
                return std::string(known);
    } else {
        Variant number;
        if (Succeeded(VariantChangeType(&number, &index, 0, VT_I4)) && number.lVal >= 1
            && static_cast<size_t>(number.lVal) <= names.size())
            return std::string(names[static_cast<size_t>(number.lVal) - 1]);
    }
    (void)call;
    found = false;
    return {};
}

} // namespace

// The table is built on the first call and then shared by all workbook objects, so handlers must
// take everything from self and call and must not keep data of one object.
const DispatchTable<WorkbookObject>& WorkbookObject::Members()
{
    using Self = WorkbookObject;
    static const auto table =
        DispatchTable<Self>()
            .Get(u"Worksheets", 1, {}, VT_DISPATCH, &Sheets)
            .Get(u"Sheets", 2, {}, VT_DISPATCH, &Sheets)
            .Method(u"SaveAs", 3,
                    {{u"Filename", VT_BSTR}, {u"FileFormat", VT_VARIANT, true}, {u"Password", VT_VARIANT, true}},
                    VT_EMPTY,
                    [](Self& self, DispatchCall& call) {
                        return Guarded(call, [&] { Save(*self.state.workbook, call.Text(0)); });
                    })
            .Method(u"Save", 4, {}, VT_EMPTY,
                    [](Self& self, DispatchCall& call) {
                        return Guarded(call, [&] {
                            // An empty path marks a workbook that has not been saved under a file
                            // name, so there is no target to write to.
                            if (self.state.workbook->path.empty())
                                throw ExcelError("A new workbook is saved with SaveAs.");
                            Save(*self.state.workbook, self.state.workbook->path);
                        });
                    })
            .Get(u"Saved", 5, {}, VT_BOOL,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(self.state.workbook->saved));
                     return S_OK;
                 })
            .Put(u"Saved", 5, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     // Changes only the flag; no file is written.
                     self.state.workbook->saved = call.Bool(0);
                     return S_OK;
                 })
            .Method(u"Close", 6, {{u"SaveChanges", VT_VARIANT, true}, {u"Filename", VT_VARIANT, true}}, VT_EMPTY,
                    [](Self& self, DispatchCall&) {
                        Close(self.state);
                        return S_OK;
                    })
            .Get(u"BuiltinDocumentProperties", 7, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) {
                     return ReturnObject<DocumentPropertiesObject>(call, self.state.workbook);
                 })
            .Get(u"Name", 8, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(std::string_view(self.state.workbook->name)));
                     return S_OK;
                 })
            .Get(u"FullName", 9, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     const auto& state = *self.state.workbook;
                     // Without a path, the name stands in for the full name.
                     call.SetResult(Variant(std::string_view(state.path.empty() ? state.name : state.path)));
                     return S_OK;
                 })
            .Get(u"Path", 10, {}, VT_BSTR, [](Self& self, DispatchCall& call) {
                // The directory comes without the file name: "/data/report.xlsx" gives "/data". A
                // workbook without a path gives an empty text.
                const auto& path = self.state.workbook->path;
                call.SetResult(
                    Variant(path.empty() ? std::string() : std::filesystem::path(path).parent_path().string()));
                return S_OK;
            });
    return table;
}

const DispatchTable<WorksheetsObject>& WorksheetsObject::Members()
{
    using Self = WorksheetsObject;
    // Item has dispatch id 0, the default member in COM, so a caller may index the collection
    // without naming Item.
    static const auto table =
        DispatchTable<Self>()
            .Get(u"Item", 0, {{u"Index", VT_VARIANT}}, VT_DISPATCH, &ItemOfSheets)
            .Get(u"Count", 1, {}, VT_I4, [](Self& self, DispatchCall& call) {
                call.SetResult(Variant(static_cast<int32_t>(self.state.workbook->book->Sheets().size())));
                return S_OK;
            });
    return table;
}

const DispatchTable<DocumentPropertiesObject>& DocumentPropertiesObject::Members()
{
    using Self = DocumentPropertiesObject;
    static const auto table =
        DispatchTable<Self>()
            .Get(u"Count", 1, {}, VT_I4,
                 [](Self&, DispatchCall& call) {
                     // The count is that of the fixed list of names, not of the properties that
                     // have a value. It is also the highest position Item accepts.
                     call.SetResult(Variant(static_cast<int32_t>(Workbook::PropertyNames().size())));
                     return S_OK;
                 })
            .Get(u"Item", 0, {{u"Index", VT_VARIANT}}, VT_DISPATCH, [](Self& self, DispatchCall& call) {
                bool found = false;
                std::string name = PropertyName(call.Arg(0), call, found);
                if (!found)
                    return call.Raise(ExcelApplicationSource, "The workbook has no such property.", DISP_E_BADINDEX);
                // The property object holds the workbook and the name, not the value, so each read
                // of Value asks the book again.
                return ReturnObject<DocumentPropertyObject>(call, PropertyTarget{self.state, std::move(name)});
            });
    return table;
}

const DispatchTable<DocumentPropertyObject>& DocumentPropertyObject::Members()
{
    using Self = DocumentPropertyObject;
    static const auto table = DispatchTable<Self>()
                                  .Get(u"Name", 1, {}, VT_BSTR,
                                       [](Self& self, DispatchCall& call) {
                                           call.SetResult(Variant(std::string_view(self.state.name)));
                                           return S_OK;
                                       })
                                  .Get(u"Value", 0, {}, VT_VARIANT,
                                       [](Self& self, DispatchCall& call) {
                                           return Guarded(call, [&] {
                                               const std::string value =
                                                   self.state.workbook->book->Property(self.state.name);
                                               // For a property without text no result is set at
                                               // all, instead of handing out an empty string.
                                               if (!value.empty())
                                                   call.SetResult(Variant(std::string_view(value)));
                                           });
                                       })
                                  .Put(u"Value", 0, {{u"value", VT_BSTR}}, [](Self& self, DispatchCall& call) {
                                      return Guarded(call, [&] {
                                          self.state.workbook->book->SetProperty(self.state.name, call.Text(0));
                                          // Cleared only after SetProperty has returned, so a
                                          // change that throws does not mark the workbook as
                                          // modified.
                                          self.state.workbook->saved = false;
                                      });
                                  });
    return table;
}

} // namespace platform::excel
