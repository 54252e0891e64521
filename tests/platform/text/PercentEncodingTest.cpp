/*
 * Compares PercentEncoded with a plain one-byte-at-a-time encoder, then decodes the result to get
 * the input back. The inputs put bytes to escape at the start, at the end and between long plain
 * runs.
 */
#include "platform/text/PercentEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using platform::text::PercentDecoded;
using platform::text::PercentEncoded;

namespace {

// Every byte on its own: the unreserved ones as they are, the rest as %XX in capitals.
std::string ByteByByte(std::string_view path)
{
    std::string out;
    for (const char ch : path) {
        // Where char is signed, a byte such as C3 would be negative and print as FFFFFFC3.
        const auto c = static_cast<unsigned char>(ch);
        if (platform::text::IsUnreserved(c)) {
            out += ch;
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

} // namespace

TEST(PercentEncoding, EveryByteIsKeptOrEncodedWhereverItStands)
{
    // Includes the zero byte, so the length must come from the string and not from a terminator.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    const std::string cases[] = {
        "",
        "/",
        "/home/user/plain-name_1.0~/file.txt",
        " leading and trailing ",
        "%#?&=+;,:@!$'()*[]\t\r\n",
        "caf\xC3\xA9/\xFF\xFE-no-utf8",
        "/a b/" + std::string(300, 'x') + " " + std::string(300, 'y'),
        everyByte,
        everyByte + "/tail",
    };
    for (const std::string& path : cases) {
        EXPECT_EQ(PercentEncoded(path), ByteByByte(path)) << path;
        EXPECT_EQ(PercentDecoded(PercentEncoded(path)), path);
    }
    // The slash stays, so a path keeps its structure.
    EXPECT_EQ(PercentEncoded("/tmp/a b/c#d%e"), "/tmp/a%20b/c%23d%25e");
}
