// The installed field master of the XML export: one line per key of the export's field table,
// the display name as print name, and XML names the document can carry.
#include "model/exportfields/ExportFieldTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// One line of the master, cut at its first two commas.
struct MasterLine {
    std::string key, print, xml;
};

std::vector<MasterLine> ReadMaster()
{
    // If the file cannot be opened, the loop below reads nothing and the caller's size check fails
    // on an empty list.
    std::ifstream in(std::string(QDX_FIXTURES_DIR) + "/../../resources/home/Export/ExportFieldMaster_XML.txt");
    std::vector<MasterLine> lines;
    for (std::string line; std::getline(in, line);) {
        // For "FILE_NAME,File Name,F_Nm" the commas are at 9 and 19, giving the key from 0, nine
        // characters of print name from 10 and the XML name from 20. A third comma would stay in
        // the XML name and fail its pattern.
        const size_t first = line.find(',');
        const size_t second = line.find(',', first + 1);
        lines.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return lines;
}

std::string Lower(std::string text)
{
    // std::tolower is defined only for unsigned char values and EOF, so a negative char must be
    // converted first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TEST(ExportFieldMasterXml, NamesEveryExportFieldOnceWithValidXmlNames)
{
    const std::vector<MasterLine> master = ReadMaster();
    // The loop uses one index for both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(master.size(), ExportFieldTable.size());
    const std::regex xmlName("[A-Za-z_][A-Za-z0-9_.-]*");
    // The whole lower-cased name must match to be refused: "Name" or "C_P_12" would be, but "F_L"
    // passes although "f_l_h" is on the list.
    const std::regex reserved("name|ft|level|f_l_org|ed|f_t_h|f_l_h|t_p_h|o_t_h|c_p_[0-9]+");
    std::set<std::string> seen;
    for (size_t i = 0; i < master.size(); ++i) {
        const MasterLine& line = master[i];
        // Comparing by index demands the order of the table as well as its keys.
        EXPECT_EQ(line.key, ExportFieldTable[i].Key);
        EXPECT_EQ(line.print, ExportFieldTable[i].DisplayName) << line.key;
        EXPECT_TRUE(std::regex_match(line.xml, xmlName)) << line.xml;
        EXPECT_FALSE(std::regex_match(Lower(line.xml), reserved)) << line.xml;
        // Names that differ only in case count as the same, because the set holds them
        // lower-cased.
        EXPECT_TRUE(seen.insert(Lower(line.xml)).second) << "twice: " << line.xml;
        EXPECT_EQ(line.print.find_first_of(",\"\t"), std::string::npos) << line.print;
        // Only the mail body may have this sequence in its XML name, so searching a name for it
        // cannot hit another field.
        if (line.key != "MAIL_BODY") {
            EXPECT_EQ(Lower(line.xml).find("ml_bd"), std::string::npos) << line.xml;
        }
    }

    // The names the views treat specially.
    const std::map<std::string, std::string> special = {{"FILE_NAME", "F_Nm"},
                                                        {"FILE_LOCATION", "F_L"},
                                                        {"FILE_TYPE", "F_TP"},
                                                        {"FILE_SIZE", "F_Sz"},
                                                        {"PDF_PAGE_SIZE", "PDF_PG_Sz"},
                                                        {"MAIL_BODY", "Ml_Bd"},
                                                        {"TITLE", "TTL"},
                                                        {"SUBJECT", "SUB"},
                                                        {"AUTHOR", "AU"},
                                                        {"KEYWORDS", "KEY"},
                                                        {"COMMENTS", "COM"},
                                                        {"TEMPLATE", "TEM"},
                                                        {"MANAGER", "MNG"},
                                                        {"COMPANY", "CMP"},
                                                        {"CATEGORY", "CAT"}};
    for (const MasterLine& line : master) {
        if (const auto found = special.find(line.key); found != special.end()) {
            EXPECT_EQ(line.xml, found->second);
        }
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (line.key.rfind("PDF_", 0) == 0) {
            EXPECT_EQ(line.xml.rfind("PDF_", 0), 0u) << line.key;
        }
        // A slash is not allowed by the XML name pattern above, so these keys carry an underscore
        // in its place.
        if (line.key.rfind("WM/", 0) == 0) {
            EXPECT_EQ(line.xml.rfind("WM_", 0), 0u) << line.key;
        }
    }
}
