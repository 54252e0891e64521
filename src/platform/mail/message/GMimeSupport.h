// What the GMime-based readers and writers share: the library's one-time start and streams
// into and out of memory.
#pragma once

#include <gmime/gmime.h>

#include <string>
#include <string_view>

#include "platform/mail/message/GObjectPtr.h"

namespace platform::mail {

// Starts GMime once per process; every GMime call below comes after it.
void EnsureGMime();

// The bytes GMime writes for an object (a message with its headers, a part's content).
std::string WriteToString(GMimeObject* object);
// The decoded content of a leaf part (transfer encoding undone, no charset conversion).
std::string DecodedContent(GMimePart* part);

GObjectPtr<GMimeMessage> ParseGMimeMessage(std::string_view bytes);

} // namespace platform::mail
