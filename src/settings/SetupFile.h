// The stored form of the setup text: the program's own keyless, reversible byte layout. It is
// scrambled, not encrypted: anyone can read it back, so it never holds a secret.
//
// The text is stored from its last byte to its first, each byte as two: its low four bits, then
// its high four bits in place.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The stored bytes of a text (twice its length).
std::string ScrambleBytes(std::string_view text);

// The text of stored bytes (half their length; a trailing odd byte is ignored).
std::string UnscrambleBytes(std::string_view stored);

// Writes the stored form of the text to the path: into a temporary file of the same folder that
// then replaces the old file, so a failed write leaves the old file whole. With dump set, the plain
// text also goes to "EncryptDump.txt" in the current directory. 0; failures throw Exception.
int ScrambleSetupText(std::string_view text, std::string_view path, bool dump);

// Reads and restores a stored setup file (read access only). Nothing when the file does not exist;
// failures throw Exception. With dump set, the restored text also goes to "DecryptDump.txt".
std::optional<std::string> ReadScrambledSetupFile(std::string_view path, bool dump);

// How the setup file is opened for reading; tests replace it to play the system's refusals.
using SetupFileOpener = std::FILE* (*)(const char* path, const char* mode);
SetupFileOpener SetSetupFileOpener(SetupFileOpener opener);
