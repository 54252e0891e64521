#include "model/values/SharedValues.h"

#include "model/values/FileTimePropertyValues.h"
#include "model/values/PoolAllocator.h"
#include "model/values/PropertyType.h"
#include "model/values/TextPropertyValue.h"
#include "model/values/ValueSlot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace {

// Bounds on what the process keeps: dates of two centuries, and the types a disk holds many of.
constexpr std::size_t MostDates = 1 << 16;
constexpr std::size_t MostTexts = 1 << 12;
constexpr std::size_t LongestText = 15;

// The last few values a thread asked for, tried before the table and its lock: a walk's helpers
// meet the same days and types entry after entry.
template <class Key, std::size_t Count>
class Recent {
public:
    template <class Same>
    const PropertyValue* Find(Same same) const
    {
        for (const Entry& entry : entries_)
            if (entry.value != nullptr && same(entry.key))
                return entry.value;
        return nullptr;
    }
    void Keep(Key key, const PropertyValue* value)
    {
        entries_[next_] = {std::move(key), value};
        next_ = (next_ + 1) % Count;
    }

private:
    struct Entry {
        Key key{};
        const PropertyValue* value = nullptr;
    };
    std::array<Entry, Count> entries_{};
    std::size_t next_ = 0;
};

// The tables live as long as their values, in the value pool with them rather than among the
// buffers of the helper thread that met a day first.
template <class Key, class Less = std::less<Key>>
using Table = std::map<Key, ValueSlot, Less, PoolAllocator<std::pair<const Key, ValueSlot>>>;

// The table's value for the key, made by `make` where it has none and room for one more; null
// when it holds `most` already.
template <class Key, class Less, class Look, class Make>
const PropertyValue* KeptIn(Table<Key, Less>& table, std::mutex& lock, const Look& key, std::size_t most, Make make)
{
    const std::lock_guard<std::mutex> hold(lock);
    auto found = table.find(key);
    if (found == table.end()) {
        if (table.size() >= most)
            return nullptr;
        found = table.emplace(Key(key), make()).first;
    }
    return found->second.Get();
}

} // namespace

const PropertyValue* SharedDate(platform::time::FileTime instant)
{
    // The value a date of its own would hold: the start of its local day.
    DatePropertyValue day;
    day.SetRawValue(&instant);
    const std::uint64_t start = day.Value().ticks;
    thread_local Recent<std::uint64_t, 4> recent;
    if (const PropertyValue* known = recent.Find([start](std::uint64_t key) { return key == start; }))
        return known;
    static std::mutex lock;
    static auto* made = new Table<std::uint64_t>;
    const PropertyValue* shared = KeptIn(*made, lock, start, MostDates, [&] {
        OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Date);
        value->SetRawValue(&instant);
        return value;
    });
    if (shared != nullptr)
        recent.Keep(start, shared);
    return shared;
}

const PropertyValue* SharedShortText(std::string_view text)
{
    if (text.size() > LongestText || text.find('\0') != std::string_view::npos)
        return nullptr;
    thread_local Recent<std::string, 8> recent;
    if (const PropertyValue* known = recent.Find([text](const std::string& key) { return key == text; }))
        return known;
    static std::mutex lock;
    static auto* made = new Table<std::string, std::less<>>;
    const PropertyValue* shared = KeptIn(*made, lock, text, MostTexts, [&] {
        OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Text);
        static_cast<TextPropertyValue&>(*value).SetValue(SharedText(text));
        return value;
    });
    if (shared != nullptr)
        recent.Keep(std::string(text), shared);
    return shared;
}
