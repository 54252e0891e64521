#include "model/digests/FileMD5.h"

#include "model/digests/FileStreaming.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Fetched once for the program: an implicit fetch would look the algorithm up again for each file.
const EVP_MD* Md5Algorithm()
{
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> algorithm(EVP_MD_fetch(nullptr, "MD5", nullptr),
                                                                           &EVP_MD_free);
    return algorithm.get();
}

// Fails only where MD5 is not offered at all (a system set to FIPS algorithms alone).
void Check(int done, const char* what)
{
    if (done != 1)
        throw std::runtime_error(std::string("the MD5 digest cannot be computed: ") + what + " failed");
}

} // namespace

void FileMD5::ContextFree::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

FileMD5::FileMD5(const std::string& path, std::span<std::uint8_t, 16> digest) : FileMD5()
{
    const std::unique_ptr<platform::fs::ByteSource> file = platform::fs::OpenSequentialRead(path);
    if (!file) {
        std::printf("%s can't be opened\n", path.c_str());
        return;
    }
    const StreamEnd end = StreamWholeSource(*file, [this](std::span<const std::byte> block) { Update(block); });
    if (end != StreamEnd::Whole) {
        // A digest of what came before the failure would describe another file; a Stop is no failure.
        if (end == StreamEnd::Failed)
            std::printf("%s can't be read\n", path.c_str());
        return;
    }
    Finish(digest);
    produced_ = true;
}

FileMD5::FileMD5() : context_(EVP_MD_CTX_new())
{
    if (!context_)
        throw std::bad_alloc();
    const EVP_MD* algorithm = Md5Algorithm();
    Check(algorithm != nullptr ? 1 : 0, "finding the algorithm");
    Check(EVP_DigestInit_ex(context_.get(), algorithm, nullptr), "starting it");
}

FileMD5::~FileMD5() = default;

void FileMD5::Update(std::span<const std::byte> input)
{
    Check(EVP_DigestUpdate(context_.get(), input.data(), input.size()), "feeding it");
}

void FileMD5::Finish(std::span<std::uint8_t, 16> digest)
{
    unsigned int length = 0;
    Check(EVP_DigestFinal_ex(context_.get(), digest.data(), &length), "ending it");
    Check(length == digest.size() ? 1 : 0, "ending it");
}

std::string FormatMD5Digest(std::span<const std::uint8_t, 16> digest)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t byte : digest) {
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0F];
    }
    return text;
}
