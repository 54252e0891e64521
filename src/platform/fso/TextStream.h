// Text streams of the file-system object: UTF-8 lines, read with LF or CR LF ends, written with LF.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform::fso {

class TextReader {
public:
    // Throws FsoError 53 when the file does not exist, 75 when it cannot be read.
    explicit TextReader(std::string_view path);
    // False at the end of the file; the line comes without its line end.
    bool ReadLine(std::string& line);
    // The rest of the file as it is, line ends and all; throws FsoError 75 when a read fails.
    std::string ReadAll();
    bool AtEndOfStream();

private:
    std::unique_ptr<FILE, int (*)(FILE*)> file_;
    // getline's line buffer, kept for the next line.
    std::unique_ptr<char, void (*)(void*)> buffer_;
    size_t capacity_ = 0;
};

class TextWriter {
public:
    // Creates or empties the file. Throws FsoError 76 when its folder is missing, 75 otherwise.
    explicit TextWriter(std::string_view path);
    void Write(std::string_view text);
    void WriteLine(std::string_view text);
    // Throws FsoError 75 when the text did not reach the file.
    void Close();

private:
    std::unique_ptr<FILE, int (*)(FILE*)> file_;
    std::string path_;
};

} // namespace platform::fso
