// Runs an outside tool (qpdf, exiftool, python3) from a test and hands back what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

// A path or value quoted for /bin/sh.
inline std::string ShellQuote(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

struct ToolResult {
    int exitCode = -1;
    std::string output; // standard output only
};

inline ToolResult RunTool(const std::string& command)
{
    ToolResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return result;
    std::array<char, 4096> chunk{};
    size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
        result.output.append(chunk.data(), n);
    const int status = ::pclose(pipe.release());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The output without its trailing line end.
inline std::string ToolLine(const std::string& command)
{
    std::string out = RunTool(command).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace testsupport
