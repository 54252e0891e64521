// The programming interface over the one Anchor. It keeps only whether a folder was chosen for the
// next inspection; every other operation acts on the Anchor at once.
#pragma once

#include "app/facade/QdxAPI.h"

class QdxAPIImpl : public QdxAPI {
public:
    int32_t CreateMainWindow() override;
    int32_t DestroyMainWindow() override;
    int32_t RunMessageLoop() override;
    int32_t ShowMainWindow() override;
    int32_t HideMainWindow() override;
    int32_t OpenPreviewWindow() override;
    int32_t SetVerbose(bool verbose) override;
    int32_t SetSetupDump(bool dump) override;
    int32_t GetInspectionId() override;
    std::string GetInspectionDate() override;
    std::string GetInspectionTime() override;
    int32_t GetFolderCount() override;
    int32_t GetFileCount() override;
    std::string GetInspectionFolder() override;
    int32_t GetTraversalMode() override;
    int32_t GetExecutionMode() override;
    bool GetBlankFolderOption() override;
    bool GetExtractPdf() override;
    bool GetSuppressPdfError() override;
    bool GetFolderSizeIndicator() override;
    int32_t SetTraversalMode(int32_t mode) override;
    int32_t SetExecutionMode(int32_t mode) override;
    int32_t SetBlankFolderOption(bool include) override;
    int32_t SetExtractPdf(bool extract) override;
    int32_t SetSuppressPdfError(bool suppress) override;
    int32_t SetFolderSizeIndicator(bool indicate) override;
    int32_t SetInspectionFolder(FacadeName path) override;
    bool HomeFolderExists() override;
    int32_t SetTraversalMode2(int32_t mode) override;
    int32_t RunInspection() override;
    int32_t SetExportFile(FacadeName name) override;
    std::string GetExportFile() override;
    int32_t SetAccessRight(int32_t right) override;
    int32_t GetAccessRight() override;
    int32_t SetExcelHyperlink(int32_t type) override;
    int32_t GetExcelHyperlink() override;
    int32_t SetViewAfterExport(bool view) override;
    int32_t SetShowFileType(bool show) override;
    bool GetViewAfterExport() override;
    int32_t SetExcelSheets(bool parameters, bool nested, bool raw) override;
    int32_t SetShowParamSheet(bool show) override;
    int32_t SetShowNestSheet(bool show) override;
    int32_t SetShowRawSheet(bool show) override;
    bool GetShowParamSheet() override;
    bool GetShowNestSheet() override;
    bool GetShowRawSheet() override;
    int32_t SelectExportField(int32_t index) override;
    int32_t DeselectExportField(int32_t index) override;
    void SelectDefaultExportFields() override;
    void SelectAllExportFields() override;
    int32_t NoOperation() override;
    int32_t FinishExport() override;
    std::string GetWordExportFile() override;
    int32_t SetWordExportFile(FacadeName name) override;
    int32_t SetWordAccessRight(int32_t right) override;
    int32_t SetAccessExportFile(FacadeName name) override;
    int32_t NoOperation2() override;
    int32_t SetShowFilesInXml(bool show) override;
    int32_t SetShowTableView(bool show) override;
    int32_t SetLocationOption(int32_t option) override;
    int32_t SetShowFileType2(bool show) override;
    int32_t SetXmlExportFile(FacadeName name) override;
    int32_t CheckXmlExportFile() override;
    int32_t LoadSettingsFile(std::string_view path) override;
    int32_t GetReservedValue() override;
    int32_t SetViewAfterExport2(bool view) override;
    bool GetViewAfterExport2() override;
    int32_t SetFolderViewPage(FacadeName name) override;
    int32_t NoOperation3() override;
    int32_t CheckDynamicViewFile() override;
    int32_t SetItemFieldFile(FacadeName name) override;
    int32_t CheckAndSetExcelHyperlink(int32_t type) override;
    int32_t CheckAndSetAccessHyperlink(int32_t type) override;
    int32_t CheckAndSetWordHyperlink(int32_t type) override;
    int32_t CheckAndSetXmlHyperlink(int32_t type) override;

private:
    // A file setting through the file check: 1 without a name or when refused, else 0 with the
    // full path stored.
    int32_t SetCheckedFile(FacadeName name, std::optional<std::string>& setting);
    // The same with the hyperlink check of an export's file; the refusal's text is reported.
    int32_t SetExportPath(FacadeName name, std::optional<std::string>& setting, int32_t hyperlink,
                          std::string_view refusal);
    int32_t CheckAndSetHyperlink(const std::optional<std::string>& file, int32_t& hyperlink, int32_t type,
                                 std::string_view refusal);
    int32_t CheckXmlFile(std::string_view missing);

    // Set when SetInspectionFolder chose a folder for the next RunInspection.
    bool folderChosen_ = false;
};

// Terms of the interface, for its hosts and tests.
// The name itself when it holds a '/', else the Work folder followed by the name.
std::string FacadeFullPath(std::string_view name);
// An export's hyperlink type, which counts only for a result of a folder inspection. The interface
// exports no document window: its result is the one its own front end shows, whose kind the
// inspections and imports it runs leave in the Anchor.
int32_t FacadeEffectiveHyperlink(int32_t hyperlink);
// Refused: an existing file that is read-only (its owner's write bit is clear) or in use.
bool FacadeFileRefused(std::string_view fullPath);
