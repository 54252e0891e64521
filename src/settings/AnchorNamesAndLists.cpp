// The Anchor's derived file names and its lists: set and searched by the setup tags, needing no
// other part of the program (the setup file's fuzzer builds them with a least Anchor).
#include "settings/Anchor.h"

#include "settings/KnownExtensions.h"
#include "platform/fs/Path.h"

#include <cstdio>
#include <utility>

void Anchor::SetExportFileName(std::optional<std::string_view> name)
{
    if (name)
        ExportFileName = *name;
    ExportDataPath = HomeFolder + "Export" + platform::fs::PathSeparator + ExportFileName;
}

void Anchor::SetHelpFileName(std::optional<std::string_view> name)
{
    if (name)
        HelpFileName = *name;
    HelpPath = HomeFolder + "Help" + platform::fs::PathSeparator + HelpFileName;
}

void Anchor::SetVolumeLabel(std::optional<std::string_view> label)
{
    VolumeLabel.reset();
    if (label)
        VolumeLabel = std::string(*label);
}

void Anchor::AppendKnownExtension(KnownExtension extension)
{
    KnownExtensions.push_back(std::move(extension));
}

bool Anchor::IsKnownExtension(std::string_view extension) const
{
    return HoldsExtension(KnownExtensions, extension);
}

void Anchor::AppendPrintField(PrintField field)
{
    PrintFields.push_back(std::move(field));
}

void Anchor::ClearPrintFields()
{
    PrintFields.clear();
}

void Anchor::ClearExtensionFilter()
{
    ChosenExtensions.Extensions.clear();
    ChosenExtensions.ReadCursor = 0;
}

void Anchor::WriteExtensionFilter(std::FILE* stream, std::string_view prefix)
{
    if (!stream)
        return;
    const std::string head(prefix);
    auto& list = ChosenExtensions;
    if (list.Extensions.empty()) {
        std::fprintf(stream, "%s\" \"", head.c_str());
        return;
    }
    for (list.ReadCursor = static_cast<int32_t>(list.Extensions.size()); list.ReadCursor > 0; --list.ReadCursor)
        std::fprintf(stream, "%s\"%s\"", head.c_str(),
                     list.Extensions[static_cast<std::size_t>(list.ReadCursor - 1)].c_str());
}
