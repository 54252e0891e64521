// The subject of a message as its header says it: unfolded and decoded, with the blanks at its end.
#pragma once

#include <string>

#include "platform/mail/message/GMimeSupport.h"

namespace platform::mail {

// The last Subject field, its line breaks taken out and the blanks before its first word
// dropped; empty without one.
std::string SubjectText(GMimeMessage* message);

} // namespace platform::mail
