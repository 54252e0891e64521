#pragma once

#include <cstdint>

namespace platform::pdf {

// A page's size in points as it is shown: the crop box (the media box where there is none),
// width and height swapped for pages turned by 90 or 270 degrees.
struct PageSize {
    double x = 0;
    double y = 0;
};

class Page {
public:
    explicit Page(PageSize size) : size_(size) {}
    PageSize GetSize() const { return size_; }

private:
    PageSize size_;
};

} // namespace platform::pdf
