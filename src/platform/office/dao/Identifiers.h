// Names in statements: every identifier goes through QuoteIdentifier, so no name can change what a
// statement does. A name in square brackets stands for the name inside them.
#pragma once

#include <string>
#include <string_view>

namespace platform::dao {

// The name without one pair of enclosing square brackets.
std::string_view Unbracketed(std::string_view name);
// The name (unbracketed) between double quotes, a double quote inside written twice.
std::string QuoteIdentifier(std::string_view name);
// A name the database holds, quoted as it stands: its brackets are characters of it.
std::string QuoteStoredName(std::string_view stored);
// ASCII case folded, as the engine compares names.
bool SameName(std::string_view a, std::string_view b);
// Whether a name the database holds is the one a caller names (brackets standing for the name
// inside): a stored name is itself, so a column named "[a b]" is found by "[[a b]]".
bool StoredNameIs(std::string_view stored, std::string_view name);

} // namespace platform::dao
