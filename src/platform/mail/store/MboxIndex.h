// Where the messages of an mbox file lie, found in one streamed pass: a message starts at a
// line beginning "From " and ends before the next one, without the blank line that ends it.
// These are the rules of Python's mailbox module, so both read the same messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::mail {

struct MboxSpan {
    uint64_t start = 0; // the "From " line
    uint64_t stop = 0;  // one past the message's last byte
};

// Throws MailError when the file cannot be read.
std::vector<MboxSpan> IndexMbox(const std::string& path);

// The message of one span without its "From " line.
std::string ReadMboxMessage(const std::string& path, const MboxSpan& span);

// True for a file that starts as an mbox does (after a byte order mark, if it has one).
bool LooksLikeMbox(const std::string& path);

} // namespace platform::mail
