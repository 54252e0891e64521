// The "containing" strings of one name filter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NameFilterList {
public:
    // An empty text is ignored.
    void Append(std::string_view text);
    void Clear() { strings_.clear(); }
    // The n-th string counted from 1 (0 gives the first too); nothing when n exceeds the count.
    std::optional<std::string> GetAt(uint16_t n) const;
    int32_t Count() const { return static_cast<int32_t>(strings_.size()); }
    const std::vector<std::string>& Strings() const { return strings_; }

private:
    std::vector<std::string> strings_;
};
