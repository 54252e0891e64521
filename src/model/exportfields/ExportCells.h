// The cleaners of the export cell writers (FATFile::WriteQuotedField and its kin) and the record
// writer that the tree export uses.
#pragma once

#include "model/exportfields/ExportRecordWriter.h"

#include <cstdint>
#include <string>

// TAB, CR and LF become blanks; double quotes are doubled.
bool CleanQuotedCell(int32_t id, std::string& text);
// MAIL_BODY: every character outside the kept set becomes a blank; other ids as CleanQuotedCell.
bool CleanOneLineCell(int32_t id, std::string& text);
// MAIL_BODY: TAB becomes a blank, the body markers are removed, double quotes are doubled, line
// ends stay, and the text goes between the markers; other ids as CleanQuotedCell.
bool CleanMailBodyCell(int32_t id, std::string& text);
// TAB becomes a blank, and CR and LF too except in MAIL_BODY; the labeled lines have no quotes.
bool CleanLabeledCell(int32_t id, std::string& text);

class ExportCellRecordWriter : public ExportRecordWriter {
public:
    void WriteExportRecord(FATFile& attributes, std::FILE* file) override;
};

// The writer the tree export installs by default.
ExportCellRecordWriter& TheExportCellRecordWriter();
