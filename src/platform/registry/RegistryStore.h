// The registry file: keys in square brackets, "name=value" lines below them.
// Key and value names compare without regard to ASCII case, as the system registry does.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// Name under which a key's default (unnamed) value is written.
inline constexpr std::string_view DefaultValueName = "@";

struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class RegistryStore {
public:
    // Reads a registry file; a missing or unreadable file gives an empty store, and lines that
    // are not understood are skipped, so a damaged file never stops the program.
    static RegistryStore Load(const std::string& path);
    static RegistryStore Parse(std::string_view text);

    // The value of a key; an empty name (or "@") is the key's default value.
    std::optional<std::string> GetValue(std::string_view key, std::string_view name = {}) const;
    bool HasKey(std::string_view key) const;
    // Names of the immediate subkeys of a key, in order.
    std::vector<std::string> SubKeyNames(std::string_view key) const;

    // Only the registration tool changes the file.
    void SetValue(std::string_view key, std::string_view name, std::string_view value);
    // Removes a key with all its values and subkeys.
    void DeleteKey(std::string_view key);

    std::string Serialize() const;
    // Replaces the file atomically (temporary file in the same folder, then rename);
    // throws std::system_error when it cannot be written.
    void Save(const std::string& path) const;

private:
    using Values = std::map<std::string, std::string, NoCaseLess>;
    std::map<std::string, Values, NoCaseLess> keys_;
};

} // namespace platform::registry
