/*
 * Supplies the texts and page lengths that the Word export types or sets, without calling Word
 * itself. The functions take plain values and return strings or points, keep no state and can be
 * called in any order. For the header and footer, the landscape flag changes just the number of
 * tabs that push the right-hand text across the wider page.
 */
#include "export/word/WordDocumentTexts.h"

#include "model/results/InspectionParameters.h"
#include "shared/base/DateUtilities.h"

namespace {

std::string_view ModeText(int32_t mode)
{
    return mode == 1 ? "Simple" : "Recursive";
}

// Values other than 1 and 2, such as the default 0, read "Null".
std::string_view LocationChoiceText(int32_t option)
{
    return option == 1 ? "Relative" : option == 2 ? "Absolute" : "Null";
}

} // namespace

std::string_view WordHeaderText(bool landscape)
{
    return landscape ? "Veltrane Inc., USA \t\t\t\t Quiddex Data Export"
                     : "Veltrane Inc., USA \t\t Quiddex Data Export";
}

std::string WordFooterFirstLine(bool landscape)
{
    return std::string(WordOwnerNotice) + (landscape ? " \t\t\t\t\t Classified Document" : " \t\t Classified Document");
}

// The date is taken by value because FormatDateWithMonthName rewrites it in place.
std::string WordFooterDateLine(bool landscape, std::string date, std::string_view time)
{
    FormatDateWithMonthName(date);
    return landscape ? date + "\t\t" + std::string(time) + "\t\t\t\t" : date + "\t" + std::string(time) + "\t";
}

// The division comes first and drops the fraction: 1250 gives 1 * 72 = 72, and 750 gives 0.
int32_t WholeInchPoints(int32_t thousandths)
{
    return thousandths / 1000 * 72;
}

// Produces 12 lines for Outlook and 10 for the file system. The inspection mode comes from the
// choices, the attachment mode from the parameters.
std::vector<WordParameterLine> WordParameterLines(const InspectionParameters& parameters,
                                                  const WordParameterChoices& choices)
{
    const bool outlook = choices.documentKind == 2;
    std::string date = parameters.GetDate();
    FormatDateWithMonthName(date);
    std::vector<WordParameterLine> lines = {
        {"Inspection ID \t\t\t", std::to_string(choices.inspectionId)},
        {"Inspection Date \t\t", date},
        {"Inspection Time \t\t", parameters.GetTime()},
        {"Inspection Type \t\t", outlook ? "Outlook Mail" : "File System"},
        {"Inspection Folder\t\t", parameters.GetLocation()},
        {"Inspection Mode \t\t", std::string(ModeText(choices.traversalMode))},
    };
    if (outlook)
        lines.push_back({"Attachment Mode \t\t", std::string(ModeText(parameters.GetTraversalMode()))});
    lines.push_back({"Folders \t\t\t", std::to_string(parameters.GetFolderTotal())});
    if (outlook) {
        lines.push_back({"Mails \t\t\t", std::to_string(parameters.GetMailCount())});
        lines.push_back({"Attachments \t\t", std::to_string(parameters.GetAttachmentCount())});
    } else {
        lines.push_back({"Files \t\t\t\t", std::to_string(parameters.GetFileTotal())});
    }
    // WriteParameterBlock compares this label character for character, tabs included, so both must
    // change together.
    lines.push_back({"Location Choice \t\t", std::string(LocationChoiceText(choices.locationOption))});
    lines.push_back({"Type Choice \t\t", choices.showFileType ? "True" : "False"});
    return lines;
}
