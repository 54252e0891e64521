/*
 * Turns a file chosen by the user into a pending result. ImportCommand gets a path and its kind
 * from ChooseImportFile, runs the matching import with a context built from the Anchor, and hands
 * the catalogue on through PendingAttributeTemplate. Kind 0 stops the command before any import
 * starts, and a non-zero status stops it before the catalogue is handed on.
 */
#include "app/commands/ImportCommand.h"

#include "app/boxes/QtUserInterface.h"
#include "app/documents/AppServices.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "settings/ModelSettingsOf.h"
#include "shared/base/TextUtilities.h"
#include "shared/boxes/UserInterface.h"

#include <QApplication>
#include <QFileDialog>

#include <filesystem>

int ImportFileKind(std::string_view path)
{
    const size_t point = path.rfind('.');
    // A slash after the last point means the point belongs to a folder: in "/a.b/report" the point
    // is at 2 and a slash follows at 4, so the name has no extension and gives 0.
    if (point == std::string_view::npos || path.find('/', point) != std::string_view::npos)
        return 0;
    const std::string_view extension = path.substr(point + 1);
    if (EqualsIgnoreCase(extension, "xlsx"))
        return 1;
    if (EqualsIgnoreCase(extension, "xml"))
        return 2;
    return 0;
}

int ChooseImportFile(std::string& path)
{
    QFileDialog dialog(GetActiveView(), QStringLiteral("Select Excel/XML File to Import"),
                       ToQString(TheAnchor ? TheAnchor->Folders.WorkFolder : std::string()),
                       QStringLiteral("Excel Files (*.xlsx);;XML Files (*.xml)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets a typed name through even if no such file exists, which is why existence is
    // tested below.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly);
    // A name typed without an extension gets this one, so "report" is looked for as "report.xlsx".
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    path = ToUtf8(dialog.selectedFiles().front());
    // With an error code the test does not throw; a path that cannot be queried is treated as
    // missing.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        TheUserInterface().ShowBox("Impose", " \tFile - " + path + " \r\n\t does not exist",
                                   ToHandle(QApplication::activeWindow()), BoxButtons::Ok, BoxIcon::None);
        return 0;
    }
    return ImportFileKind(path);
}

int ImportCommand()
{
    std::string path;
    const int kind = ChooseImportFile(path);
    if (kind == 0)
        return 1;
    CountedRef<AttributeTemplate> catalogue;
    int status = 1;
    if (kind == 1) {
        // The workbook layer answers "Excel.Application" for as long as the import runs.
        const platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
        status = RunExcelImport(path, catalogue, AnchorImportContext());
    } else {
        status = RunXmlImport(path, catalogue, AnchorImportContext());
    }
    if (status != 0)
        return 1;
    // The result's attribute objects keep the catalogue alive until the document takes it.
    PendingAttributeTemplate = catalogue.Get();
    return 0;
}

ImportContext AnchorImportContext()
{
    // Needs an existing Anchor, which is dereferenced here without a test.
    return ImportContext{{TheAnchor->PendingResult, TheAnchor->InspectionKind},
                         TheAnchor->Folders.HomeFolder,
                         TheAnchor->Folders.WorkFolder,
                         TheAnchor->OwnerWindow,
                         TheAnchor->VerboseCom,
                         ResultSettingsOf(*TheAnchor)};
}
