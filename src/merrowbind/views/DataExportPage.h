// The data export for browsers below version 6: one plain page with a section per "Inspection" of
// the exported document, its rows written here in the table or the record layout each inspection
// was exported with.
#pragma once

#include "merrowbind/views/PageWriter.h"

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>

namespace merrowbind::views {

// Runs the export and writes HTMLViewFileName; 0, or the export's status when it failed, or the
// failing step's status, or the first failure of the sections once the page is complete.
int32_t fnPrepareHTML_For_Export();

// The sections of every Inspection of the document its caller read into the state; 0 or the first
// failure. A failure of an inspection's settings, edit page or field lists ends the sections there.
int32_t fnPrepareHTML_For_Export_for_EachInspect(PageWriter& OutStream, const std::string& FilesFolderName);

// The rows of every Folder and File below the element, depth first, in the table and in the
// record layout. `InspectedFolder` is the inspection's raw "Folder", cut out of locations when
// FileLocationShow is 2. 0, or the first failure (after its box; the walk goes on with the next
// sibling).
int32_t fnGetChild_For_Export(const platform::xml::XmlNode& element, PageWriter& OutStream,
                              const std::string& FilesFolderName, const std::string& InspectedFolder);
int32_t fnGetChild_For_FlatExport(const platform::xml::XmlNode& element, PageWriter& OutStream,
                                  const std::string& FilesFolderName, const std::string& InspectedFolder);

// A link address the rows may write: a file: URL or a relative path; nothing else (javascript:,
// data:, a network path) is ever made a link.
bool IsPageLink(std::string_view address);

} // namespace merrowbind::views
