// The MD5 digest (RFC 1321) of a file's content.
#pragma once

#include "shared/base/Base.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct evp_md_ctx_st;

class FileMD5 : public Base {
public:
    // Reads the whole file and writes its 16 digest bytes into `digest`. When the file can't be
    // opened or a read fails, a line goes to standard output and `digest` is left untouched.
    FileMD5(const std::string& path, std::span<std::uint8_t, 16> digest);
    ~FileMD5() override;

    FileMD5(const FileMD5&) = delete;
    FileMD5& operator=(const FileMD5&) = delete;

    bool IsDigestProduced() const { return produced_; }

    // The digest fed block by block, for a reader that hands the same blocks to other digests.
    FileMD5();
    void Update(std::span<const std::byte> input);
    void Finish(std::span<std::uint8_t, 16> digest);

private:
    // The digest itself is libcrypto's, whose assembly runs at one speed in every build of ours.
    struct ContextFree {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextFree> context_;
    bool produced_ = false;
};

// The digest as 32 lower-case hexadecimal digits, byte by byte in order.
std::string FormatMD5Digest(std::span<const std::uint8_t, 16> digest);
