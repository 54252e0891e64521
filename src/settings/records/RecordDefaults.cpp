// Each record starts from the defaults its table gives; what no row holds starts as declared.
#include "settings/KnownExtensions.h"
#include "settings/records/AccessExportSettings.h"
#include "settings/records/ExcelExportSettings.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/ImposeSettings.h"
#include "settings/records/InspectionSettings.h"
#include "settings/records/MailSettings.h"
#include "settings/records/PreFilterSettings.h"
#include "settings/records/PrintSettings.h"
#include "settings/records/WordExportSettings.h"
#include "settings/records/XmlExportSettings.h"
#include "settings/setup/SetupRowActions.h"
#include "settings/setup/SetupRows.h"

// Builds the settings records by handing each one, with its own row table, to ApplyDefaults, so a
// default is changed in the table and not here. Values that no row can carry, such as fonts and
// header colours, are set in the constructor body afterwards. The rest works on
// InspectionSettings: its volume label, its known extensions and the chosen extension filter.
FolderSettings::FolderSettings()
{
    setuprow::ApplyDefaults(*this, FolderSetupRows);
}

InspectionSettings::InspectionSettings()
{
    setuprow::ApplyDefaults(*this, InspectionSetupRows);
}

PreFilterSettings::PreFilterSettings()
{
    setuprow::ApplyDefaults(*this, PreFilterSetupRows);
}

ExcelExportSettings::ExcelExportSettings()
{
    setuprow::ApplyDefaults(*this, ExcelExportSetupRows);
}

AccessExportSettings::AccessExportSettings()
{
    setuprow::ApplyDefaults(*this, AccessExportSetupRows);
}

XmlExportSettings::XmlExportSettings()
{
    setuprow::ApplyDefaults(*this, XmlExportSetupRows);
    // The colour and font rows name no Field, so their defaults cannot come from the table and are
    // given here.
    XmlHeaderColourA.Colour = RgbColour(144, 144, 255);
    XmlHeaderColourB.Colour = RgbColour(192, 192, 255);
    XmlFont.Font.FaceName = "Times New Roman";
    XmlFont.Colour = 0;
    XmlFont.PointSize = 120;
}

WordExportSettings::WordExportSettings()
{
    setuprow::ApplyDefaults(*this, WordExportSetupRows);
    WordFont.Font.FaceName = "Arial";
    WordFont.Colour = RgbColour(255, 0, 0);
    WordFont.PointSize = 100;
}

ImposeSettings::ImposeSettings()
{
    setuprow::ApplyDefaults(*this, ImposeSetupRows);
}

MailSettings::MailSettings()
{
    setuprow::ApplyDefaults(*this, MailSetupRows);
}

PrintSettings::PrintSettings()
{
    setuprow::ApplyDefaults(*this, PrintSetupRows);
}

void InspectionSettings::SetVolumeLabel(std::optional<std::string_view> label)
{
    // An empty label is kept as an empty string, which differs from none. The label passed in must
    // not view VolumeLabel's own text, which is dropped before the copy.
    VolumeLabel.reset();
    if (label)
        VolumeLabel = std::string(*label);
}

bool InspectionSettings::IsKnownExtension(std::string_view extension) const
{
    return HoldsExtension(KnownExtensions, extension);
}

void InspectionSettings::ClearExtensionFilter()
{
    ChosenExtensions.Extensions.clear();
    ChosenExtensions.ReadCursor = 0;
}

void InspectionSettings::WriteExtensionFilter(std::FILE* stream, std::string_view prefix)
{
    if (!stream)
        return;
    // "%s" needs a terminated string, which a string_view does not promise.
    const std::string head(prefix);
    auto& list = ChosenExtensions;
    // An empty list still writes one entry, the prefix followed by a quoted blank.
    if (list.Extensions.empty()) {
        std::fprintf(stream, "%s\" \"", head.c_str());
        return;
    }
    // Runs from last to first with ReadCursor itself as the counter, so its former value is lost
    // and it ends at 0. With prefix "-x" and the list doc, txt the output is -x"txt"-x"doc",
    // without line breaks.
    for (list.ReadCursor = static_cast<int32_t>(list.Extensions.size()); list.ReadCursor > 0; --list.ReadCursor)
        std::fprintf(stream, "%s\"%s\"", head.c_str(),
                     list.Extensions[static_cast<std::size_t>(list.ReadCursor - 1)].c_str());
}
