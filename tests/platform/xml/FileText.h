// A test file's whole text, read and written as bytes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}
