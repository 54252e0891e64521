/*
 * Holds the steps that surround the writing of a stylesheet view: load the exported XML, place the
 * stylesheet, and finish once the page is written. File names and the run's status travel through
 * the module state, so XMLDataFileName and XSLTFileName must be set there first.
 */
#include "merrowbind/views/StylesheetRun.h"

#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ExportedOutline.h"
#include "merrowbind/xml/ModuleConvention.h"

#include "platform/xml/XmlDocument.h"

namespace merrowbind::views {

using namespace merrowbind::xml;

namespace {

bool Loaded(const platform::xml::XmlDocument& document, bool loaded)
{
    if (!loaded)
        ShowBox("You have error " + document.LastParseError().reason, DefaultTitle, platform::box::Icon::None);
    return loaded;
}

} // namespace

bool ReloadExportedDocument(platform::xml::XmlDocument& document)
{
    return Loaded(document, document.Load(State().XMLDataFileName));
}

bool ReloadExportedOutline(platform::xml::XmlDocument& document)
{
    platform::xml::DocumentSplit unused;
    return Loaded(document, document.LoadOutline(State().XMLDataFileName, unused, ExportedOutlineShape()));
}

int32_t PlaceStylesheet(std::string& pageFolder)
{
    ExportToXMLState& s = State();
    std::string folderPath, companionName;
    if (const int32_t copied = fnCopyFiles(folderPath, companionName); copied > 0)
        return copied;
    // A bare "view.xsl" gets the companion folder in front. The new name goes back into the state,
    // so a second call finds its "/" and leaves it alone.
    if (s.XSLTFileName.find('/') == std::string::npos)
        s.XSLTFileName = folderPath + companionName + "/" + s.XSLTFileName;
    pageFolder = PageFolderName(companionName);
    return 0;
}

int32_t FinishStylesheet(PageWriter& page, int32_t exportStatus)
{
    ExportToXMLState& s = State();
    page.Close();
    s.XsltMode = 0;
    // A negative status counts as success and is stored as 0; a positive one is kept, and with it
    // the message already in the state.
    s.ErrorLevel = exportStatus > 0 ? exportStatus : 0;
    if (exportStatus <= 0)
        s.ErrorMessage = "View is successfully prepared !";
    return s.ErrorLevel;
}

} // namespace merrowbind::views
