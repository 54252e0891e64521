/*
 * Builds the two closing messages of the Word export. The success text quotes the file name
 * exactly as it is passed in; the failure text names no cause and ends with the support address to
 * report to.
 */
#include "export/WordExportResult.h"

std::string WordExportSuccessText(std::string_view wordFile)
{
    return "Export to Word file \r\n\r\n\"" + std::string(wordFile) + "\"\r\n\r\nhas been successfully completed.";
}

std::string WordExportFailureText()
{
    return "Export to Word has experienced some problem.\r\n"
           "Please try to export to a new Word file.\r\n"
           "If the problem continues, re-start the application, inspect and export again.\r\n\r\n"
           "Please report the following message to "
        + std::string(WordExportSupportAddress) + ". \r\n";
}
