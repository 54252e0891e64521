// Dialog 144, the options dialog every export specializes: the target file (chosen with Browse
// only), Overwrite or Append, the hyperlink kind, View After Export and the volume label. It
// starts from the export's remembered record; Export writes the choices back into the record
// and into the Anchor.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportOptionsState.h"
#include "export/frame/dialogs/ExportOptionsMember.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Hyperlink radio index (None 0, Absolute 1, Relative 2, -1 none) and HyperlinkType both ways.
int32_t HyperlinkTypeOfIndex(int index);
int HyperlinkIndexOfType(int32_t type);

// True when the file lies in the folder or below it, compared by whole path components after
// lexical normalisation.
bool IsPathInFolder(std::string_view file, std::string_view folder);

class CExportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    CExportOptionsDialog(const ExportOptionsMember& member, const ExportDocument& document, ExportOptionsState& options,
                         QWidget* parent);

    // IDOK after Export, IDCANCEL otherwise.
    int DoModal();

    // Re-evaluates Export, the mode radios and the hyperlink radios after a file choice.
    void RefreshFileState();
    // Whether the chosen file lies in the Anchor's Root folder.
    bool IsFileInRootFolder() const;

    void OnBrowse();
    void OnExport();
    // Runs the export's settings dialog; members with one override it.
    virtual void OnMore();

    const std::string& GetFilePath() const { return m_filePath; }

private:
    void BuildControls();
    void SetModeIndex(int index);
    void EnableHyperlinkRadios(bool enable);
    bool StoreHyperlinkType();
    void StoreAnchorSettings();

    const ExportOptionsMember& m_member;
    ExportDocument m_document;
    ExportOptionsState& m_options;
    int m_modeIndex;
    int m_hyperlinkIndex;
    bool m_viewFlag;
    std::string m_filePath;

    QLineEdit* m_file = nullptr;
    QRadioButton* m_overwrite = nullptr;
    QRadioButton* m_append = nullptr;
    QRadioButton* m_links[3] = {};
    QCheckBox* m_view = nullptr;
    QLineEdit* m_volume = nullptr;
    QPushButton* m_export = nullptr;
};

// The four members; each is the base dialog with its own row.
class CExcelExportDialog : public CExportOptionsDialog {
public:
    // The Excel dialog is always given the Excel record of the application object.
    CExcelExportDialog(const ExportDocument& document, ExportOptionsState& options, QWidget* parent = nullptr)
        : CExportOptionsDialog(ExcelExportMember, document, options, parent),
          m_excelOptions(static_cast<ExcelExportOptionsState&>(options))
    {}
    // More...: the sheet choice, dialog 145.
    void OnMore() override;

private:
    ExcelExportOptionsState& m_excelOptions;
};

class CAccessExportDialog : public CExportOptionsDialog {
public:
    CAccessExportDialog(const ExportDocument& document, ExportOptionsState& options, QWidget* parent = nullptr)
        : CExportOptionsDialog(AccessExportMember, document, options, parent)
    {}
};

// More... opens the Word settings (dialog 206) on the program run's Word record; without one it
// opens on a record of its own.
class CWordExportDialog : public CExportOptionsDialog {
public:
    CWordExportDialog(const ExportDocument& document, ExportOptionsState& options, QWidget* parent = nullptr,
                      WordExportOptionsState* wordOptions = nullptr)
        : CExportOptionsDialog(WordExportMember, document, options, parent), m_wordOptions(wordOptions)
    {}
    void OnMore() override;

private:
    WordExportOptionsState* m_wordOptions;
    WordExportOptionsState m_ownWordOptions;
};

class CXmlExportDialog : public CExportOptionsDialog {
public:
    // More... runs the XML settings dialog on the record's view settings (the application
    // object's XML record holds them; another record gets settings of the dialog's own).
    CXmlExportDialog(const ExportDocument& document, ExportOptionsState& options, QWidget* parent = nullptr)
        : CExportOptionsDialog(XmlExportMember, document, options, parent),
          m_xmlOptions(dynamic_cast<XmlExportOptionsState*>(&options))
    {}

protected:
    void OnMore() override;

private:
    XmlExportOptionsState* m_xmlOptions;
    XmlExportOptionsState m_ownSettings;
};
