// The module state of the XML component: one record per thread, shared by every
// clsExportToXML object of that thread and by the module procedures, empty when the library is
// first used on the thread and kept until the library is unloaded.
#pragma once

#include "merrowbind/xml/CellTable.h"
#include "merrowbind/xml/SpareList.h"

#include "platform/fs/FileFingerprint.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStreamWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace merrowbind::xml {

struct ExportToXMLState {
    // Copies of the class properties.
    std::string RelativePath;
    std::string FilePropHdrMaster;
    std::string FilePropOrgMaster;
    std::string FilePropWholeMaster;
    std::string ExportDataFilePath;
    std::string ExportParameterFileName;
    std::string XMLDataFileName;
    std::string HTMLViewFileName;
    std::string XSLTFileName;
    std::string AppOvrUpd;
    std::string ErrorMessage;
    int32_t ErrorLevel = 0;
    uint8_t ShowFolderName = 0;
    uint8_t ShowInsType = 0;
    uint8_t ShowInsDateTime = 0;
    uint8_t ShowFolderCount = 0;
    uint8_t ShowFileCount = 0;
    uint8_t ShowCustomHeader = 0;
    uint8_t ShowSaveButton = 0;
    uint8_t ShowPrintButton = 0;
    uint8_t ShowWithFile = 0;
    std::string InFolderName;
    uint8_t FolderCreated = 0;
    int32_t IEVersion = 0;
    std::string InsType;
    std::string CustomHeader;
    uint8_t XsltMode = 0;
    uint8_t WithFieldAttributes = 0;
    uint8_t FileLocationShow = 0;
    std::string FontStyle;
    std::string FontSize;
    std::string ForeColor;
    std::string BackColorBody;
    std::string BackColorHeader;
    uint8_t TableView = 0;
    uint8_t ShowHyperlink = 0;
    uint8_t ShowFileType = 0;
    uint8_t RHlink = 0;
    std::string InsFolderLocation;
    std::string InsFolderLocation1;
    std::string InsFolderLocationPass;
    std::string InsFolderLocationPass1;
    std::string OutInspectionType;
    uint8_t ExportView = 0;

    // The data table (export data file by row, then column) and its column positions.
    int32_t DataFileReadCount = 0;
    int32_t FileTypeColumn = 0;
    int32_t FileLocationColumn = 0;
    int32_t TreePathColumn = 0;
    int32_t AttributeKindColumn = 0;
    int32_t LastFieldColumn = 0;
    // For each column, whether it holds names or paths, whose blanks at the ends stay (IsNameColumn),
    // and whether one ending with a node's own name (EndsWithOwnName).
    std::vector<bool> NameColumns, OwnNameColumns;
    CellTable DataTable;
    int32_t DataRowCount = 0;
    // For each data row, the first later row not below it (see MarkRowsBelow).
    std::vector<int32_t> RowsBelowEnd;
    int32_t DataLastColumn = 0;

    std::string CellIdLeft;
    std::string CellIdRight;
    std::string UnkIdText;
    std::string CompanionFolderName;
    int32_t LastUnkID = 0;
    std::string RootType;

    // Field tables.
    SpareList FieldKeys, FieldXmlNames, FieldPrintNames, FieldTypes, FieldWidths;
    SpareList CustomPrintNames, CustomXmlNames, CustomKeys, CustomTypes, CustomWidths;
    uint8_t HasCustomFields = 0;
    SpareList ParameterNames, ParameterValues;
    SpareList MasterKeys, MasterPrintNames, MasterXmlNames;
    SpareList ListKeys, ListPrintNames, ListXmlNames, ListTypes, ListWidths;
    // Field-list order of the last reading: for each line, true for a custom field. The merge
    // keeps this order, so a custom column before a regular one pairs with its own line.
    std::vector<bool> FieldListOrder;

    // The document read: by the validators and the folder creation whole, by an appending export in
    // outline (its document element and the Inspections' attributes), by the views whole again.
    std::unique_ptr<platform::xml::XmlDocument> XmlDocument;
    // The outline of the document an export appends to, as the append check read it, with the
    // file's state then: the append takes it rather than reading the document again, unless the
    // file changed in between.
    struct CheckedOutline {
        std::string path;
        platform::fs::FileFingerprint fingerprint;
        std::unique_ptr<platform::xml::XmlDocument> document;
        platform::xml::DocumentSplit split;
    };
    std::optional<CheckedOutline> AppendOutline;
    // The export's document as it is written, and what follows the new Inspection in it (an
    // appended document's end tag and tail); committed by the driver.
    std::unique_ptr<platform::xml::XmlStreamWriter> XmlWriter;
    std::string XmlWriterEnd;
    // Set only by a run that wrote its whole Inspection; the driver commits nothing else.
    bool DocumentBuilt = false;
    // Asked by the data export's stylesheet: the export builds in XmlDocument the exported outline
    // (ExportedOutline.h) of the document as it writes it, and OutlineWritten says, once the
    // document is committed, that XmlDocument is that outline of the file written.
    bool MirrorOutline = false;
    bool OutlineWritten = false;

    int32_t RootDepth = 0;
    int32_t TopLevel = 0;
    std::string CompanionFolderPath;
    std::string XmlFileName; // the document's file name, set with the companion folder
};

// This thread's state.
ExportToXMLState& State();
// Empties this thread's state, as unloading the library does.
void ResetState();

} // namespace merrowbind::xml
