// The sample export of the tests: nested folders, a custom property standing before a regular
// field, a mail body over two lines, and names with blanks, "&", "<", "#" and non-ASCII letters.
#pragma once

#include "XmlTestSupport.h"

namespace xmltest {

inline const std::string MailBodyStart = "<!@#$%*MAILBODYSTART*%$#@!>";
inline const std::string MailBodyEnd = "<!@#$%*MAILBODYEND*%$#@!>";

inline ExportInput SampleExport(const std::string& inspectedFolder = "/data/my proj")
{
    ExportInput input;
    input.folder = inspectedFolder;
    input.fields = {{"FILE_NAME", "File Name"},
                    {"CUST_PROP_Project Code", "Project Code"},
                    {"FILE_SIZE", "Size", "3", "0009"},
                    {"MAIL_BODY", "Body"}};
    const std::string& f = inspectedFolder;
    input.nodes = {
        {"0", {"my proj", "P-0", "", " "}, "FLD", f, "my proj", "2"},
        {"1", {"a & b", "P-1", "", " "}, "FLD", f + "/a & b", "my proj/a & b", "2"},
        {"2",
         {"x<1>#.doc", "P-2", "1024", MailBodyStart + "first line\r\nsecond \"line\"" + MailBodyEnd},
         "DOC",
         f + "/a & b/x<1>#.doc",
         "my proj/a & b/x<1>#.doc",
         "3"},
        {"3", {"Grüße", "P-3", "", " "}, "FLD", f + "/Grüße", "my proj/Grüße", "2"},
        {"4", {"ü.txt", "P-4", "7", " "}, "TXT", f + "/Grüße/ü.txt", "my proj/Grüße/ü.txt", "1"},
        {"5", {"top.txt", "P-5", "9", " "}, "TXT", f + "/top.txt", "my proj/top.txt", "1"},
    };
    return input;
}

} // namespace xmltest
