// The units of size operands: a size condition on FILE_SIZE reads "100 KB" as 100 x 1024 bytes.
#pragma once

#include <cstdint>
#include <string_view>

enum class SizeUnit : int32_t { Byte = 0, KB = 1, MB = 2, GB = 3 };

int64_t SizeUnitMultiplier(SizeUnit unit);
// "Byte", "KB", "MB", "GB".
std::string_view SizeUnitWord(SizeUnit unit);
// The unit word of a size text ("Byte" for an unknown word), ignoring case.
SizeUnit SizeUnitOfWord(std::string_view word);

// The unit written after the number parsed from the same text: the first token of the text whose
// delimiters are the characters of the number's decimal form, trimmed. Anything that is not a
// unit word (1.5 MB gives ".5 MB") means bytes.
SizeUnit ParseSizeUnit(std::string_view text, int64_t number);

// value x the unit's multiplier, for a positive value only; a product beyond 64 bits saturates.
int64_t ScaleSize(int64_t value, SizeUnit unit);
