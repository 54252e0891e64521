/*
 * Turns an ExportOutcome into the summary text the user reads. Success is tested first; XML and
 * Access then look for the status of a refused append, and what remains gets the general failure
 * text. Access and Word add the library's message to it.
 */
#include "export/frame/ExportResultTexts.h"

#include "export/frame/ExportHelpAddress.h"

namespace {

constexpr std::size_t MaxLibraryMessage = 1023;
constexpr int32_t XmlRefusedStatus = 1;
constexpr int32_t AccessAppendRefusedStatus = 2;

std::string SuccessText(std::string_view exportName, const std::string& file)
{
    return "Export to " + std::string(exportName) + " file \r\n\r\n\"" + file
        + "\"\r\n\r\nhas been successfully completed.";
}

} // namespace

// ReportProblemLine ends with a line break, so a caller can append a library message directly and
// it starts on its own line.
std::string ExportFailureText(std::string_view exportName)
{
    const std::string name(exportName);
    return "Export to " + name + " has experienced some problem.\r\n" + "Please try to export to a new " + name
        + " file.\r\n" + "If the problem continues, re-start the application, inspect and export again.\r\n\r\n"
        + ReportProblemLine();
}

std::string XmlResultText(const ExportOutcome& outcome, const std::string& file, bool append)
{
    if (outcome.Succeeded)
        return "Export to XML file \r\n\r\n\"" + file + "\"\r\n\r\n has been successfully completed.";
    // Status 1 in overwrite mode falls through to the general failure text.
    if (append && outcome.Status == XmlRefusedStatus)
        return std::string(AppendRefusedText);
    return ExportFailureText("XML");
}

std::string AccessResultText(const ExportOutcome& outcome, const std::string& file, bool)
{
    if (outcome.Succeeded)
        return SuccessText("Access", file);
    // The status alone decides here; the append argument is ignored.
    if (outcome.Status == AccessAppendRefusedStatus)
        return std::string(AppendRefusedText);
    // Taking the substring from position 0 also works for an empty message, which is then replaced
    // by "Unknown Error".
    const std::string message = outcome.LibraryMessage.substr(0, MaxLibraryMessage);
    return ExportFailureText("Access") + (message.empty() ? "Unknown Error" : message)
        + " - as returned from Merrowbind.";
}

std::string WordResultText(const ExportOutcome& outcome, const std::string& file, bool)
{
    if (outcome.Succeeded)
        return SuccessText("Word", file);
    // The cause Word gave for the step that failed, as the Access box names its library's.
    return ExportFailureText("Word") + outcome.LibraryMessage.substr(0, MaxLibraryMessage);
}
