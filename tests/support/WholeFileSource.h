// A source over a file's bytes, read at once: what a test's counting opener hands out in place of
// the file layer's own reader.
#pragma once

#include "platform/fs/SequentialRead.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

class WholeFileSource final : public platform::fs::ByteSource {
public:
    explicit WholeFileSource(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        const std::size_t n = std::min(into.size(), bytes_.size() - position_);
        std::memcpy(into.data(), bytes_.data() + position_, n);
        position_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

} // namespace testsupport
