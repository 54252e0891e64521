// Dialog 211, "Create Folder Structure": the XML file of an earlier export and the destination
// folder. Choosing an XML file resets the destination to the Work folder and shows it, so folders
// are made only where the dialog says.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

// Qt's own open-file dialog for an XML file on the Work folder, opened again with the same file
// while the choice is refused (unreachable drive, file held by another program); the accepted
// path, or empty when cancelled.
std::string ChooseFolderStructureXml(QWidget* owner);

class CCreateFolderStructureDialog : public QDialog {
    Q_OBJECT
public:
    explicit CCreateFolderStructureDialog(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

private:
    void OnXmlBrowse();
    void OnDestinationBrowse();

    QLabel* m_xmlLabel = nullptr;
    QLabel* m_destinationLabel = nullptr;
    QPushButton* m_ok = nullptr;
};
