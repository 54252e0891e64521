// Dialog 207, "Export To XML": the view settings of the XML export (location, file type, font,
// colours, table view, files), run by More... of the XML options dialog. It starts from the
// remembered XML options, not from the Anchor; OK writes both.
#pragma once

#include "export/frame/ExportOptionsState.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
struct XmlExportSettings;
class QRadioButton;

class CXmlExportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CXmlExportSettingsDialog(XmlExportOptionsState& options, QWidget* parent = nullptr);
    int DoModal() { return exec(); }

protected:
    // The font and colour pickers; nothing when the user cancelled them.
    virtual std::optional<FontChoice> PickFont(const std::optional<FontChoice>& start);
    virtual std::optional<ColourChoice> PickColour();

private:
    void OnFont();
    void OnColour(std::optional<ColourChoice> XmlExportOptionsState::*remembered,
                  ColourChoice XmlExportSettings::*setting);
    void OnOk();

    XmlExportOptionsState& m_options;
    int m_locationIndex; // 0 Omit, 1 Path From Root, 2 Full Path, -1 none
    int m_fileTypeIndex; // 0 Yes, 1 No
    bool m_tableView;
    bool m_showFiles;
    std::array<QRadioButton*, 3> m_location{};
    std::array<QRadioButton*, 2> m_fileType{};
    QCheckBox* m_tableViewBox = nullptr;
    QCheckBox* m_showFilesBox = nullptr;
};
