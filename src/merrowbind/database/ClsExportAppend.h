// The class clsExportAppend: one object per Access export writes a result into a new or an
// existing SQLite database. Callers bind late, through IDispatch; the member table lists the
// properties' gets and puts, then the methods, in the interface's vtable order. Every procedure
// works on the object's members, as the export's shared state.
#pragma once

#include "platform/com/DispatchObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/ServerClass.h"
#include "platform/office/dao/Database.h"
#include "platform/fs/ReplacementFile.h"
#include "platform/fso/TextStream.h"
#include "platform/office/dao/Recordset.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace merrowbind::database {

inline constexpr platform::com::CLSID ClsExportAppendClsid =
    platform::com::MakeGuid("{D850E161-3A17-494A-BEDD-18B9A3E58CC4}");
inline constexpr platform::com::IID ClsExportAppendIid =
    platform::com::MakeGuid("{61474BF7-AD3A-4265-8CFE-FB5EC0DDDAF0}");
inline constexpr const char* ClsExportAppendProgId = "Merrowbind.clsExportAppend";

inline constexpr std::string_view DataTable = "Quiddex";
inline constexpr std::string_view ParamTable = "Quiddex Parameters";

platform::com::ServerClass ExportAppendServerClass();

// Results of ExportAccess.
inline constexpr int16_t ExportDone = 0;
inline constexpr int16_t ExportFailed = 1;
inline constexpr int16_t ExportNotValidTarget = 2;

class ClsExportAppend final : public platform::com::DispatchObject<ClsExportAppend> {
public:
    static constexpr platform::com::IID InterfaceIds[] = {ClsExportAppendIid};
    static const platform::com::DispatchTable<ClsExportAppend>& Members();
    ~ClsExportAppend() override;

    // Public methods.
    int16_t ExportAccess();
    bool PopulateParamVariables();
    bool PopulateParamTable();
    bool Prepare_Table(const std::string& detailFileName);
    bool CreateDB();
    bool Create_DB();
    int16_t GetPropType(const std::string& propertyName);
    // The Excel members: they write through ExcelApp, ExcelBook and ExcelSheet (CreateFile
    // through files only). AppendData hands the row before its last block back in rowNo;
    // Create_Group throws a failure of its first pass, before its trap.
    bool PopulateParamSheet(int32_t rowNo);
    bool AppendData(int32_t& rowNo, const std::string& detailFileName);
    bool Create_Header();
    bool InsertCol(const std::string& colNo, const std::string& propName);
    bool CreateFile();
    bool PutData(const std::string& colNo, const std::string& propName);
    bool Create_Group(int32_t startRowNo, int32_t endRowNo);

    // Properties.
    std::string FilePropMaster;
    std::string HeaderFileName;
    std::string DetailFileName;
    std::string DBFileName;
    std::string AppOvrUpd;
    std::string ErrorMessage;
    std::string ExportParameterFileName;
    int16_t ErrorLevel = 0;
    std::string Relative_path;
    std::string pub_str_InspectionType;
    std::string pub_str_ShowHlink;
    std::string pub_str_RHlink;

    // Private procedures, open to the library's own tests.
    bool fnHideHelperColumns();
    bool fnCloseExport();
    bool fnAddMissingParamColumns();
    int16_t fnCheckTables();
    bool fnAlignDataTable();
    bool fnAddMissingDataColumns();
    int16_t fnGetMasterType(const std::string& propertyName);
    bool fnRemoveHyperlinkBase();
    bool fnSetColumnProperties();
    bool fnIsValidAppendFile();
    // Whether DBFileName holds the two plain tables an export wrote; reads only, shows nothing.
    bool fnIsQuiddexDatabase() const;
    bool fnCreateParamTable();
    std::string fnNextColumnLetter(const std::string& letters);

    // Member state (lists at positions 0 .. n - 1).
    uint8_t ShowHlinkFlag = 0;
    std::vector<std::string> MasterPropNames;
    std::vector<int16_t> MasterPropTypes;
    std::vector<bool> MasterPropFlags;
    int16_t MasterCount = 0;
    std::vector<std::string> ExportColNames;
    std::vector<std::string> ExportColWidths;
    int16_t ExportColCount = 0;
    int16_t FieldColCount = 0;
    int16_t ExportColUbound = 0;
    std::vector<std::string> TableColNames;
    int16_t TableColCount = 0;
    std::vector<std::string> MissingColNames;
    int16_t MissingColCount = 0;
    std::array<std::string, 10> ParamColNames;
    std::string ParamID, ParamDate, ParamTime, ParamFolder, ParamMode, ParamFolderCount, ParamFileCount;
    int16_t ParamAllFiles = 0;
    std::string ParamExtExclude;
    std::string ParamExtList;
    std::string ParamInsType;
    std::unique_ptr<platform::dao::AccessApplication> AccessApp;
    std::unique_ptr<platform::dao::Database> Db;
    std::optional<std::string> Tdf;
    std::optional<platform::dao::Field> Fld;
    std::unique_ptr<platform::dao::Recordset> Rst;
    // Nothing in the program sets the Excel references or the timing stream; the library's own
    // tests set them.
    platform::com::ComPtr<platform::com::IDispatch> ExcelApp, ExcelBook, ExcelSheet;
    std::unique_ptr<platform::fso::TextReader> TxtStream;
    int16_t InsertedColCount = 0;
    std::array<int16_t, 100> InsertedCols{};
    int16_t InsertedColIdx = 0;
    std::string ColLetter;
    int32_t NextRow = 0;
    std::string PerfKind, PerfFiles, PerfAggrTime, PerfAvgTime, PerfAggrSize, PerfAvgSize;
    bool FirstLine = false;
    std::string LineText;
    std::string DataLine;
    int16_t Counter = 0;
    int16_t ValidAppend = 0;
    std::optional<int16_t> FieldTypeValue;

    // The file the tables are built in: a temporary file beside DBFileName while a new database
    // is built, renamed over DBFileName only when the export succeeds.
    std::string BuildPath;
    std::unique_ptr<platform::fs::ReplacementFile> Replacement; // while BuildPath is built

private:
    int16_t ReadPropertyMaster();
    int16_t ReadFieldList();
    void AddFieldListColumn(const std::string& item);
    int16_t RunNewDatabaseChain();
    void BeginReplacement();
    void CommitReplacement(bool replacing);
    void DropReplacement();
    // The new database file made for CreateDB and Create_DB: BuildPath while one is built.
    const std::string& NewDatabaseFile();
    void RollBackInterruptedAppend();
    int16_t RunAppendChain();
    int16_t Fail(int16_t result, int32_t number, const std::string& description);
    std::string ColumnDefinition(const std::string& name, bool memoRule) const;
    // A view of the location or of `kept`.
    std::string_view HyperlinkAddress(std::string_view location, std::string& kept) const;
    void RebuildExistingLinks();
    bool HyperlinksWanted() const;
    bool ExcelFailure();
};

} // namespace merrowbind::database
