/*
 * Chooses and builds the level object for one step of a grouping. Without a refinement the
 * attribute id alone decides; with one, the spec's Type and SubType pick the class, and size and
 * date sub-types are first turned into a unit or level number.
 */
#include "operations/grouping/Bucket.h"

#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/BucketClasses.h"

#include <cmath>

namespace {

std::unique_ptr<GroupLevel> MakeSizeBucket(AttributeTemplate* catalogue, bool descending, const BucketSpec& spec)
{
    const int unit =
        spec.SubType >= BucketSubType::KB && spec.SubType <= BucketSubType::TB ? spec.SubType - BucketSubType::Byte : 0;
    const double bytes = spec.Size * std::ldexp(1.0, 10 * unit);
    // Converting a double beyond the int64_t range is undefined, so huge products are held at
    // INT64_MAX. Negative ones become 0, which makes SizeBucket group by exact size. Size 10 with
    // unit 2 gives 10 * 2^20 = 10485760.
    const int64_t interval = bytes >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(bytes > 0 ? bytes : 0);
    return std::make_unique<SizeBucket>(catalogue, descending, interval, unit);
}

int DateLevel(int32_t subType)
{
    // Other sub-types fall back to 0, the year level. DateBucket indexes its tag table with the
    // result, so it has to stay within 0 to 6.
    return subType >= BucketSubType::HalfYear && subType <= BucketSubType::Day ? subType - BucketSubType::Year : 0;
}

} // namespace

std::unique_ptr<GroupLevel> CreateBucket(AttributeTemplate* catalogue, int32_t id, bool descending,
                                         const BucketSpec* spec)
{
    if (spec == nullptr) {
        if (id == FILE_SIZE)
            return std::make_unique<SizeBucket>(catalogue, descending, 0, 0);
        return std::make_unique<ValueBucket>(catalogue, id, descending);
    }
    switch (spec->Type) {
    case PropertyType::Int64:
        if (id != FILE_SIZE)
            return nullptr;
        return MakeSizeBucket(catalogue, descending, *spec);
    case PropertyType::Text:
        if (spec->SubType == BucketSubType::AlphabetWise)
            return std::make_unique<AlphabetBucket>(catalogue, id, descending);
        if (spec->SubType == BucketSubType::RangeWise)
            return std::make_unique<StringRangeBucket>(catalogue, id, descending, spec->RangeStarts);
        return nullptr;
    case PropertyType::Date: return std::make_unique<DateBucket>(catalogue, id, descending, DateLevel(spec->SubType));
    case PropertyType::Time:
        return std::make_unique<TimeBucket>(catalogue, id, descending,
                                            spec->SubType == BucketSubType::TimeOther ? 1 : 0);
    default: return std::make_unique<ValueBucket>(catalogue, id, descending);
    }
}

std::string BucketLabel(GroupLevel& level, const PropertyValue* value)
{
    // The cast needs a level derived from ValueBucket, as those from CreateBucket are; another
    // GroupLevel class would make it undefined.
    auto& bucket = static_cast<ValueBucket&>(level);
    return value != nullptr ? bucket.MakeLabel(*value) : bucket.MissingLabel();
}
