// The text of the two "Compute File Digest?" questions.
#pragma once

inline constexpr const char* DigestQuestionText =
    "You have chosen to compute the File Digests (MD5 Hash / CRC-32) for the files in your folder. "
    "This may take a long time. ";
