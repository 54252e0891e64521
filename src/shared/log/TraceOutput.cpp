/*
 * Gathers names in one shared string and hands it to the current stream when it reaches FlushSize,
 * on request, on a stream change and at destruction.
 */
#include "shared/log/TraceOutput.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr std::size_t FlushSize = 64 * 1024;

class TraceBuffer {
public:
    ~TraceBuffer() { Flush(); }
    void Append(std::string_view name)
    {
        text_ += '\n';
        text_.append(name);
        // Checked after appending, so the text can exceed the limit by part of the last name.
        if (text_.size() >= FlushSize)
            Flush();
    }
    void Flush()
    {
        if (text_.empty())
            return;
        std::fwrite(text_.data(), 1, text_.size(), Stream());
        text_.clear();
    }
    std::FILE* Stream() const { return stream_ ? stream_ : stdout; }
    std::FILE* Replace(std::FILE* stream)
    {
        Flush();
        // Flush only hands text to stdio; this pushes it out of the old stream before the swap.
        std::fflush(Stream());
        return std::exchange(stream_, stream);
    }

private:
    std::string text_;
    std::FILE* stream_ = nullptr;
};

TraceBuffer& Buffer()
{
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
    std::fflush(Buffer().Stream());
}

std::FILE* SetTraceStream(std::FILE* stream)
{
    return Buffer().Replace(stream);
}
