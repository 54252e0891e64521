/*
 * Builds the list of known extensions from a fixed table and the registry's keys, using
 * HoldsExtension to keep out registry keys already listed.
 */
#include "settings/KnownExtensions.h"

#include "platform/text/AsciiCase.h"

// The size is fixed: too many entries fail to compile, but too few leave empty ones at the end.
const std::array<std::string_view, 105> BuiltInExtensions = {
    ".ai",  ".asf",   ".asm", ".asx", ".avi", ".bat", ".bmp", ".bsc", ".c",   ".cgm", ".chm", ".com", ".cpp", ".cxx",
    ".dbf", ".dgn",   ".dib", ".dif", ".dll", ".doc", ".dsp", ".dsw", ".dwg", ".dwf", ".dwt", ".dxf", ".emf", ".eml",
    ".eps", ".exe",   ".exp", ".gif", ".grf", ".h",   ".hlp", ".hm",  ".hpp", ".htm", ".hxx", ".ico", ".idb", ".igs",
    ".ilk", ".inf",   ".ini", ".inl", ".jpg", ".lib", ".lnk", ".log", ".mak", ".mdb", ".mdp", ".mov", ".mpa", ".mpg",
    ".mpp", ".mpt",   ".mpv", ".mp3", ".msg", ".ncb", ".obj", ".oft", ".opt", ".out", ".pch", ".pct", ".pcx", ".pdb",
    ".pdf", ".png",   ".pot", ".pps", ".ppt", ".ps",  ".pst", ".rc",  ".rct", ".res", ".rtf", ".sbr", ".scc", ".scr",
    ".shb", ".shtml", ".tif", ".txt", ".url", ".v",   ".vcf", ".vml", ".vsd", ".vss", ".vst", ".wav", ".wmf", ".wri",
    ".xif", ".xlc",   ".xls", ".xlt", ".xmb", ".xml", ".zip",
};

bool HoldsExtension(const std::vector<KnownExtension>& list, std::string_view extension)
{
    for (const KnownExtension& known : list) {
        if (platform::text::EqualsIgnoreAsciiCase(known.Extension, extension))
            return true;
    }
    return false;
}

void FillKnownExtensions(std::vector<KnownExtension>& list, const std::vector<std::string>& registryKeys)
{
    // These are appended without a duplicate check, so filling the same list twice repeats them.
    for (const std::string_view extension : BuiltInExtensions)
        list.push_back({std::string(extension), KnownExtensionBuiltIn});
    // Going backwards, the later of two keys that differ only in case wins: of ".Foo" and ".foo",
    // in that order, ".foo" is kept.
    for (auto key = registryKeys.rbegin(); key != registryKeys.rend(); ++key) {
        // The empty test must stay first, because front() needs a character.
        if (key->empty() || key->front() != '.' || key->size() > KnownExtension::MaxLength)
            continue;
        if (!HoldsExtension(list, *key))
            list.push_back({*key, KnownExtensionRegistry});
    }
}
