// The exported XML document: the export driver, the Inspection element with its tree of Folder
// and File elements, and the creation or loading of the document it is added to. The document is
// written as it is made, never held whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace merrowbind::xml {

int32_t fnExportToXML();
int32_t fnGenerateXmlRootFile(std::vector<std::string>& rootPath, std::vector<std::string>& rootRow);
// The walks write the Folder and File children of the element open in the export's writer.
int32_t fnCreateNestingFolders(std::string_view parentPath, int32_t firstRow);
int32_t fnCreateNestingFiles(std::string_view parentPath, int32_t firstRow);
void CreateForXSLT(const std::string& xmlPath);
void readDataFile(const std::string& xmlPath, bool append);

// The stylesheet href of a document in XSLT mode: the XML file's name without ".xml", "_FILES/"
// and the stylesheet's name.
std::string StylesheetHref(const std::string& xmlPath, const std::string& xsltPath);

} // namespace merrowbind::xml
