// The type codes of the property master's TYPE column, which give a data column of the database
// its type. A master line may carry any number; only these name a type.
#pragma once

#include <cstdint>

namespace merrowbind::database {

enum class MasterType : int16_t {
    Text = 0,
    SmallInteger = 1,
    Integer = 2,
    YesNo = 3,
    Date = 4,
    DateAndTime = 5,
};

} // namespace merrowbind::database
