// How one header attribute of a media file is shown and stored: the display text built by its
// type, the catalogue type it fills, the typed value and the VARTYPE a custom attribute gets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/Attribute.h"

struct MediaAttributeReading {
    std::string Text;            // the display text, at most 256 characters
    uint32_t CatalogueType = 0;  // a PropertyType code; 0 where the type has none
    uint16_t CustomVarType = 30; // VT_I2, VT_I4, VT_I8, VT_BOOL, VT_LPSTR or VT_CLSID
    int64_t Number = 0;          // the value of the number types and of BOOL
};

MediaAttributeReading ReadMediaValue(const platform::media::AttributeValue& value);

// "Title" and "Author" (any letter case) are shown as "Media_Title" and "Media_Author"; other names stay.
std::string MediaDisplayName(std::string_view runtimeName);
// The other way: the catalogue's "Media_Title"/"MEDIA_Title" is the file's "Title" (case ignored).
std::string MediaRuntimeName(std::string_view catalogueName);

// True for a text that only shows a value and never is one: the empty-string mark, a byte count,
// a byte-order prefix, a number shown with its hexadecimal form, a type that cannot be shown.
bool IsMediaDisplayPlaceholder(std::string_view text);
