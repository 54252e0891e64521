/*
 * Collects trace names in one shared buffer and passes them to standard output in large pieces.
 */
#include "shared/TraceOutput.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t FlushSize = 64 * 1024;

class TraceBuffer {
public:
    ~TraceBuffer() { Flush(); }
    void Append(std::string_view name)
    {
        // The line break goes before the name, so the last name written has none after it.
        text_ += '\n';
        text_.append(name);
        if (text_.size() >= FlushSize)
            Flush();
    }
    void Flush()
    {
        if (text_.empty())
            return;
        std::fwrite(text_.data(), 1, text_.size(), stdout);
        text_.clear();
    }

private:
    std::string text_;
};

TraceBuffer& Buffer()
{
    // Its destructor writes out the remainder at normal exit.
    static TraceBuffer buffer;
    return buffer;
}

} // namespace

void TraceNodeName(std::string_view name)
{
    Buffer().Append(name);
}

void FlushTrace()
{
    Buffer().Flush();
    std::fflush(stdout);
}
