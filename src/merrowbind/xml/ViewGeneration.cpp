/*
 * Runs the page builders through one replaceable object and puts a common frame around the two
 * HTML views. A view call goes through ViewFrame to the installed builder, whose status the frame
 * records in the shared ExportToXMLState together with a message. The built-in builders set the
 * export modes in that same state and then run fnExportToXML. The colour conversion stands apart
 * and uses the state only when it reports a failure.
 */
#include "merrowbind/xml/ViewGeneration.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"

namespace merrowbind::xml {

using platform::box::Icon;

namespace {

// Runs the export step of a builder with the field-attribute mode it asks for.
int32_t ExportStep(const char* builder, uint8_t withFieldAttributes)
{
    // Both modes are set before each export because the state outlives a run and fnExportToXML
    // reads them; a value left by an earlier run would change the document.
    return RunProcedure(builder, [withFieldAttributes] {
        ExportToXMLState& s = State();
        s.XsltMode = 0;
        s.WithFieldAttributes = withFieldAttributes;
        return fnExportToXML();
    });
}

class ExportOnlyBuilders final : public ViewBuilders {
public:
    int32_t PrepareHTML() override { return ExportStep("fnPrepareHTML", 0); }
    int32_t PrepareHTML_For_Export() override { return ExportStep("fnPrepareHTML_For_Export", 1); }
    int32_t PrepareXSLT() override { return ExportStep("fnPrepareXSLT", 0); }
    int32_t PrepareXSLT_For_Export() override { return ExportStep("fnPrepareXSLT_For_Export", 1); }
    int32_t CopyFiles() override { return 0; }
};

std::unique_ptr<ViewBuilders>& Installed()
{
    // Created on first use, so an installation during static initialisation elsewhere finds it
    // ready.
    static std::unique_ptr<ViewBuilders> builders = std::make_unique<ExportOnlyBuilders>();
    return builders;
}

// The frame of the two HTML views around their page builder.
template <class Builder>
int32_t ViewFrame(const char* procedure, Builder&& build)
{
    return RunProcedure(procedure, [&build] {
        ExportToXMLState& s = State();
        const int32_t result = build();
        // The frame's text replaces whatever message the builder left, while the status passes
        // unchanged into ErrorLevel and the result. An exception from the builder skips this part
        // and goes to RunProcedure's handler.
        if (result > 0) {
            s.ErrorMessage = "Error in Exporting !";
            ShowBox(s.ErrorMessage, DefaultTitle, Icon::Critical);
        } else {
            s.ErrorMessage = "Export is successfully completed !";
        }
        s.ErrorLevel = result;
        return result;
    });
}

bool IsHexDigits(std::string_view text)
{
    // Lower-case digits fail, so the text must be in upper case by now; an empty text passes.
    return text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

} // namespace

ViewBuilders& CurrentViewBuilders()
{
    // The reference lasts only as long as the installed object, which belongs to the caller of
    // InstallViewBuilders once replaced.
    return *Installed();
}

std::unique_ptr<ViewBuilders> InstallViewBuilders(std::unique_ptr<ViewBuilders> builders)
{
    std::unique_ptr<ViewBuilders> old = std::move(Installed());
    // A null is replaced by a fresh export-only object, since CurrentViewBuilders dereferences the
    // pointer untested.
    Installed() = builders ? std::move(builders) : std::make_unique<ExportOnlyBuilders>();
    return old;
}

int32_t fnViewInHTML()
{
    return ViewFrame("fnViewInHTML", [] { return CurrentViewBuilders().PrepareHTML(); });
}

int32_t fnViewInHTML_For_Export()
{
    return ViewFrame("fnViewInHTML_For_Export", [] { return CurrentViewBuilders().PrepareHTML_For_Export(); });
}

std::string fnBuildColor(std::string& colour)
{
    try {
        const std::string text = ToUpperAscii(TrimValue(colour));
        if (text.empty())
            return {};
        if (!IsHexDigits(text))
            throw RunTimeError(ErrTypeMismatch);
        if (text.size() > 6)
            return "#";
        // Padding restores the leading zeros that a number's text lacks, so the pairs can be taken
        // by position, last first: "1A2B" becomes "001A2B" and then "#2B1A00".
        const std::string padded = std::string(6 - text.size(), '0') + text;
        std::string colourText(1, '#');
        return colourText.append(padded, 4, 2).append(padded, 2, 2).append(padded, 0, 2);
    } catch (...) {
        // A failure comes back as its number in text after the box, so "XYZ" gives "13", without a
        // "#".
        return std::to_string(ReportFailure("fnBuildColor", CurrentFailure()));
    }
}

} // namespace merrowbind::xml
