// The automation objects behind "Excel.Application" and the state they share. Each object
// holds what it addresses (a workbook, a sheet, an area of cells) and the application state,
// so an object outlives the call that handed it out.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/DispatchObject.h"
#include "platform/com/ComPtr.h"
#include "platform/office/excel/workbook/Workbook.h"

namespace platform::excel {

struct WorkbookState {
    std::unique_ptr<Workbook> book;
    std::string path; // empty until saved or when new
    std::string name; // "Book1" until saved
    bool saved = true;
    size_t activeSheet = 0;
};

struct ApplicationState {
    bool displayAlerts = true;
    bool visible = false;
    int32_t sheetsInNewWorkbook = 3;
    int32_t newBooks = 0;
    std::vector<std::shared_ptr<WorkbookState>> workbooks;
    std::weak_ptr<WorkbookState> active;

    std::shared_ptr<WorkbookState> Active() const; // null when no workbook is open
};

// One worksheet of one open workbook.
struct SheetRef {
    std::shared_ptr<ApplicationState> application;
    std::shared_ptr<WorkbookState> workbook;
    Worksheet* sheet = nullptr;
};

enum class RangeMode { Cells, EntireRows, EntireColumns };

struct RangeRef {
    SheetRef sheet;
    CellArea area;
    RangeMode mode = RangeMode::Cells;
};

inline constexpr std::string_view ExcelApplicationSource = "Excel";

// Runs a member; a failure of the workbook layer becomes the caller's exception.
template <typename Fn>
platform::com::HRESULT Guarded(platform::com::DispatchCall& call, Fn&& fn)
{
    try {
        fn();
        return platform::com::S_OK;
    } catch (const std::exception& e) {
        return call.Raise(ExcelApplicationSource, e.what());
    }
}

template <class T, class... Args>
platform::com::HRESULT ReturnObject(platform::com::DispatchCall& call, Args&&... args)
{
    platform::com::ComPtr<platform::com::IDispatch> object;
    if (const auto hr =
            platform::com::CreateObject<T>(platform::com::IID_IDispatch, object.PutVoid(), std::forward<Args>(args)...);
        platform::com::Failed(hr))
        return hr;
    call.SetResult(platform::com::Variant(object.Get()));
    return platform::com::S_OK;
}

#define QDX_EXCEL_OBJECT(Name, Field)                                     \
    class Name final : public platform::com::DispatchObject<Name> {       \
    public:                                                               \
        explicit Name(decltype(Field) state) : state(std::move(state)) {} \
        static const platform::com::DispatchTable<Name>& Members();       \
        decltype(Field) state;                                            \
    }

struct BorderTarget {
    RangeRef range;
    int32_t edge = 0; // an Excel edge index, 0 for all edges of the Borders collection
    int32_t lineStyle = 1;
    int32_t weight = 2;
};

struct PropertyTarget {
    std::shared_ptr<WorkbookState> workbook;
    std::string name;
};

QDX_EXCEL_OBJECT(ApplicationObject, std::shared_ptr<ApplicationState>{});
QDX_EXCEL_OBJECT(WorkbooksObject, std::shared_ptr<ApplicationState>{});
QDX_EXCEL_OBJECT(WindowObject, std::shared_ptr<ApplicationState>{});
QDX_EXCEL_OBJECT(DocumentPropertiesObject, std::shared_ptr<WorkbookState>{});
QDX_EXCEL_OBJECT(DocumentPropertyObject, PropertyTarget{});
QDX_EXCEL_OBJECT(WorksheetObject, SheetRef{});
QDX_EXCEL_OBJECT(OutlineObject, SheetRef{});
QDX_EXCEL_OBJECT(HyperlinksObject, SheetRef{});

// One link of a sheet, by its place in the sheet's list.
struct HyperlinkTarget {
    SheetRef sheet;
    size_t index = 0;
};
QDX_EXCEL_OBJECT(HyperlinkObject, HyperlinkTarget{});
QDX_EXCEL_OBJECT(FontObject, RangeRef{});
QDX_EXCEL_OBJECT(InteriorObject, RangeRef{});
QDX_EXCEL_OBJECT(BorderObject, BorderTarget{});

struct WorkbookTarget {
    std::shared_ptr<ApplicationState> application;
    std::shared_ptr<WorkbookState> workbook;
};
QDX_EXCEL_OBJECT(WorkbookObject, WorkbookTarget{});
QDX_EXCEL_OBJECT(WorksheetsObject, WorkbookTarget{});

// A range answers a private interface id with itself, so Hyperlinks.Add can know its Anchor.
inline constexpr platform::com::IID RangeObjectId = platform::com::MakeGuid("{0D3F5B7A-2C41-4E8B-9A6D-71E0C5F2A384}");
class RangeObject final : public platform::com::DispatchObject<RangeObject> {
public:
    explicit RangeObject(RangeRef state) : state(std::move(state)) {}
    static const platform::com::DispatchTable<RangeObject>& Members();
    static constexpr platform::com::IID InterfaceIds[] = {RangeObjectId};
    RangeRef state;
};

#undef QDX_EXCEL_OBJECT

} // namespace platform::excel
