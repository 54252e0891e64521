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
// ASCII case folded, as the engine compares names.
bool SameName(std::string_view a, std::string_view b);

} // namespace platform::dao
