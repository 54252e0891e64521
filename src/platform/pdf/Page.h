#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::pdf {

// A page's size in points as it is shown: the crop box (the media box where there is none),
// width and height swapped for pages turned by 90 or 270 degrees.
struct PageSize {
    double x = 0;
    double y = 0;
};

// A length in whole points as the automation hands it out: rounded and held to 16 bits.
inline std::int16_t PointsOf(double value)
{
    const double rounded = std::round(value);
    return static_cast<std::int16_t>(std::clamp(rounded, double(std::numeric_limits<std::int16_t>::min()),
                                                double(std::numeric_limits<std::int16_t>::max())));
}

class Page {
public:
    explicit Page(PageSize size) : size_(size) {}
    PageSize GetSize() const { return size_; }

private:
    PageSize size_;
};

} // namespace platform::pdf
