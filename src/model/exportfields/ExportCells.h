// The cleaners of the export cell writers (FATFile::WriteQuotedField and its kin) and the record
// writer that the tree export uses.
#pragma once

#include "model/exportfields/ExportRecordWriter.h"

#include <cstdint>
#include <string>

// CR and LF become blanks; double quotes are doubled. A TAB stays: the cell is quoted.
bool CleanQuotedCell(int32_t id, std::string& text);
// MAIL_BODY: every character outside the kept set (line ends too) becomes a blank; other ids as
// CleanQuotedCell.
bool CleanOneLineCell(int32_t id, std::string& text);
// MAIL_BODY: the body markers are removed, double quotes are doubled, TABs and line ends stay,
// and the text goes between the markers; other ids: LF becomes a blank (CR stays) and double
// quotes are doubled.
bool CleanMailBodyCell(int32_t id, std::string& text);
// A TAB becomes a blank; line ends stay (the labeled lines have no quotes).
bool CleanLabeledCell(int32_t id, std::string& text);

class ExportMaster;

// The records of the export cells, with the fields the master has chosen.
class ExportCellRecordWriter : public ExportRecordWriter {
public:
    explicit ExportCellRecordWriter(ExportMaster* master) : master_(master) {}
    void WriteExportRecord(FATFile& attributes, std::FILE* file) override;

private:
    ExportMaster* master_;
};
