// The stored form of the setup text: the program's own keyless, reversible byte layout. It is
// scrambled, not encrypted: anyone can read it back, so it never holds a secret.
//
// The text is stored from its last byte to its first, each byte as two: its low four bits, then
// its high four bits in place.
#pragma once

#include <cstddef>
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

// The largest stored setup file that is read: a real one holds a few kilobytes, and a bigger one is
// no setup file the program wrote.
inline constexpr std::size_t MaxStoredSetupBytes = std::size_t{1} << 20;

// What reading a stored setup file gave: its restored text, or why it was not read.
struct StoredSetupText {
    enum class Outcome { Read, Missing, Refused };
    Outcome Result = Outcome::Missing;
    std::string Text;
    // For the user, after "could not be read: " ("Permission denied", "it is not a regular file").
    std::string Reason;
};

// Reads and restores a stored setup file (read access only). Only a regular file of at most
// MaxStoredSetupBytes is read: a pipe, a device or a folder of that name is refused without
// waiting on it or reading it. With dump set, the restored text also goes to "DecryptDump.txt".
StoredSetupText ReadStoredSetupFile(std::string_view path, bool dump);

// The same, nothing when the file does not exist; a refusal throws Exception.
std::optional<std::string> ReadScrambledSetupFile(std::string_view path, bool dump);

// How the setup file is opened for reading, as open(2) with its flags; tests replace it to play the
// system's refusals.
using SetupFileOpener = int (*)(const char* path, int flags);
SetupFileOpener SetSetupFileOpener(SetupFileOpener opener);
