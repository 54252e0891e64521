// The fixed texts and numbers of the exported Word document: header, footer, parameter block,
// the header font's colour and the page lengths in whole inches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class InspectionParameters;

// The owner notice that starts the first footer line: the line of the installed copyright page.
inline constexpr std::string_view WordOwnerNotice = "Copyright \xC2\xA9 the Quiddex developers. All rights reserved.";
inline constexpr std::string_view WordHeaderFontName = "Times New Roman";
inline constexpr int32_t WordHeaderColour = 153 * 65536 + 102 * 256 + 102;

std::string_view WordHeaderText(bool landscape);
std::string WordFooterFirstLine(bool landscape);
// The inspection date (MM/DD/YYYY) as DD-MON-YYYY and the time, laid out for the orientation.
std::string WordFooterDateLine(bool landscape, std::string date, std::string_view time);

// Thousandths of an inch to points, whole inches only: 8500 gives 576.
int32_t WholeInchPoints(int32_t thousandths);

struct WordParameterLine {
    std::string_view label;
    std::string value;
};

struct WordParameterChoices {
    int32_t documentKind = 1; // 1 file system, 2 Outlook
    int32_t inspectionId = 0;
    int32_t traversalMode = 2;
    int32_t locationOption = 0;
    bool showFileType = true;
};

// The lines of the parameter block whose condition holds, in order.
std::vector<WordParameterLine> WordParameterLines(const InspectionParameters& parameters,
                                                  const WordParameterChoices& choices);
