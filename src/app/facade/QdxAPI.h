// The programming interface for a host that drives the program without its document windows: the
// older front-end window and its message loop, a folder inspection, and the Anchor's settings.
// Results are 0 for done and 1 for refused or failed unless an operation says otherwise (the one
// rule for the numbers of the automation boundary; inside the program an outcome is a bool or an
// enum class, and FacadeResult turns one into this number). Names
// are paths when they hold a '/', else files of the Work folder. An entry that the interface
// carries twice has a numbered second name and does the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using FacadeName = std::optional<std::string_view>;

// The facade's number for an outcome of the program: 0 done, 1 refused or failed.
constexpr int32_t FacadeResult(bool done)
{
    return done ? 0 : 1;
}

class QdxAPI {
public:
    virtual ~QdxAPI() = default;
    virtual int32_t CreateMainWindow() = 0;
    virtual int32_t DestroyMainWindow() = 0;
    // Runs until the front-end window is gone; at once when there is none.
    virtual int32_t RunMessageLoop() = 0;
    virtual int32_t ShowMainWindow() = 0;
    virtual int32_t HideMainWindow() = 0;
    virtual int32_t OpenPreviewWindow() = 0;
    virtual int32_t SetVerbose(bool verbose) = 0;
    virtual int32_t SetSetupDump(bool dump) = 0;
    virtual int32_t GetInspectionId() = 0;
    virtual std::string GetInspectionDate() = 0;
    virtual std::string GetInspectionTime() = 0;
    virtual int32_t GetFolderCount() = 0;
    virtual int32_t GetFileCount() = 0;
    virtual std::string GetInspectionFolder() = 0;
    virtual int32_t GetTraversalMode() = 0;
    virtual int32_t GetExecutionMode() = 0;
    virtual bool GetBlankFolderOption() = 0;
    virtual bool GetExtractPdf() = 0;
    virtual bool GetSuppressPdfError() = 0;
    virtual bool GetFolderSizeIndicator() = 0;
    virtual int32_t SetTraversalMode(int32_t mode) = 0;
    virtual int32_t SetExecutionMode(int32_t mode) = 0;
    virtual int32_t SetBlankFolderOption(bool include) = 0;
    virtual int32_t SetExtractPdf(bool extract) = 0;
    virtual int32_t SetSuppressPdfError(bool suppress) = 0;
    virtual int32_t SetFolderSizeIndicator(bool indicate) = 0;
    virtual int32_t SetInspectionFolder(FacadeName path) = 0;
    virtual bool HomeFolderExists() = 0;
    virtual int32_t SetTraversalMode2(int32_t mode) = 0;
    virtual int32_t RunInspection() = 0;
    virtual int32_t SetExportFile(FacadeName name) = 0;
    virtual std::string GetExportFile() = 0;
    virtual int32_t SetAccessRight(int32_t right) = 0;
    virtual int32_t GetAccessRight() = 0;
    virtual int32_t SetExcelHyperlink(int32_t type) = 0;
    virtual int32_t GetExcelHyperlink() = 0;
    virtual int32_t SetViewAfterExport(bool view) = 0;
    virtual int32_t SetShowFileType(bool show) = 0;
    virtual bool GetViewAfterExport() = 0;
    virtual int32_t SetExcelSheets(bool parameters, bool nested, bool raw) = 0;
    virtual int32_t SetShowParamSheet(bool show) = 0;
    virtual int32_t SetShowNestSheet(bool show) = 0;
    virtual int32_t SetShowRawSheet(bool show) = 0;
    virtual bool GetShowParamSheet() = 0;
    virtual bool GetShowNestSheet() = 0;
    virtual bool GetShowRawSheet() = 0;
    virtual int32_t SelectExportField(int32_t index) = 0;
    virtual int32_t DeselectExportField(int32_t index) = 0;
    virtual void SelectDefaultExportFields() = 0;
    virtual void SelectAllExportFields() = 0;
    virtual int32_t NoOperation() = 0;
    virtual int32_t FinishExport() = 0;
    virtual std::string GetWordExportFile() = 0;
    virtual int32_t SetWordExportFile(FacadeName name) = 0;
    virtual int32_t SetWordAccessRight(int32_t right) = 0;
    virtual int32_t SetAccessExportFile(FacadeName name) = 0;
    virtual int32_t NoOperation2() = 0;
    virtual int32_t SetShowFilesInXml(bool show) = 0;
    virtual int32_t SetShowTableView(bool show) = 0;
    virtual int32_t SetLocationOption(int32_t option) = 0;
    virtual int32_t SetShowFileType2(bool show) = 0;
    virtual int32_t SetXmlExportFile(FacadeName name) = 0;
    virtual int32_t CheckXmlExportFile() = 0;
    virtual int32_t LoadSettingsFile(std::string_view path) = 0;
    virtual int32_t GetReservedValue() = 0;
    virtual int32_t SetViewAfterExport2(bool view) = 0;
    virtual bool GetViewAfterExport2() = 0;
    virtual int32_t SetFolderViewPage(FacadeName name) = 0;
    virtual int32_t NoOperation3() = 0;
    virtual int32_t CheckDynamicViewFile() = 0;
    virtual int32_t SetItemFieldFile(FacadeName name) = 0;
    virtual int32_t CheckAndSetExcelHyperlink(int32_t type) = 0;
    virtual int32_t CheckAndSetAccessHyperlink(int32_t type) = 0;
    virtual int32_t CheckAndSetWordHyperlink(int32_t type) = 0;
    virtual int32_t CheckAndSetXmlHyperlink(int32_t type) = 0;
};
