// The value storage of the mail kinds: the general slots (ids 0-3) and one run of mail ids, each
// present or absent as a whole, as the mail and mail-folder objects keep them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "model/kinds/FATFile.h"

template <int32_t FirstId, std::size_t Count>
class MailSlots {
public:
    static constexpr bool IsGeneralId(int32_t id) { return id >= FILE_NAME && id <= FILE_SIZE; }
    static constexpr bool IsOwnId(int32_t id) { return id >= FirstId && id < FirstId + static_cast<int32_t>(Count); }
    static constexpr bool Covers(int32_t id) { return IsGeneralId(id) || IsOwnId(id); }

    void Create()
    {
        general_.emplace();
        own_.emplace();
    }
    bool Has(int32_t id) const { return IsGeneralId(id) ? general_.has_value() : IsOwnId(id) && own_.has_value(); }

    ValueSlot& Slot(int32_t id)
    {
        if (IsGeneralId(id) && general_)
            return (*general_)[static_cast<std::size_t>(id - FILE_NAME)];
        if (IsOwnId(id) && own_)
            return (*own_)[static_cast<std::size_t>(id - FirstId)];
        return EmptySlot();
    }

    // Deep copies of every held value; a storage absent in the source stays absent.
    void CopyFrom(const MailSlots& source, void (*copy)(std::span<const ValueSlot>, std::span<ValueSlot>))
    {
        if (source.general_)
            copy(*source.general_, general_.emplace());
        if (source.own_)
            copy(*source.own_, own_.emplace());
    }

    uint32_t SizeOfValues(uint32_t (*size)(std::span<const ValueSlot>)) const
    {
        return (general_ ? size(*general_) : 0) + (own_ ? size(*own_) : 0);
    }

private:
    std::optional<std::array<ValueSlot, 4>> general_;
    std::optional<std::array<ValueSlot, Count>> own_;
};
