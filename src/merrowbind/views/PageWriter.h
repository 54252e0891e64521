// One page or stylesheet file written line by line: created or emptied when it is opened, each
// line ended with the host's line end, UTF-8 without a byte-order mark. A failure to create or
// write it throws the file-system object's failure, which the procedure's handler reports.
#pragma once

#include "platform/fso/TextStream.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace merrowbind::views {

class PageWriter {
public:
    explicit PageWriter(std::string_view path) : stream_(path) {}
    void Line(std::string_view text) { stream_.WriteLine(text); }
    // Text that goes on the current line.
    void Text(std::string_view text) { stream_.Write(text); }
    void Lines(std::initializer_list<std::string_view> lines)
    {
        for (const std::string_view line : lines)
            stream_.WriteLine(line);
    }
    void Close() { stream_.Close(); }

private:
    platform::fso::TextWriter stream_;
};

} // namespace merrowbind::views
