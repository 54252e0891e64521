/*
 * Works out a page's shown size from its media and crop boxes: the crop clipped to the media when
 * both are given, else whichever there is.
 */
#include "platform/pdf/PageBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::pdf {

namespace {

PageBox VisibleBox(const PageBox& media, const PageBox& crop)
{
    // The inner min and max order corners written either way round: media 0 to 600 with crop 700
    // to 100 gives 100 to 600.
    const PageBox clipped{std::max(std::min(crop.llx, crop.urx), std::min(media.llx, media.urx)),
                          std::max(std::min(crop.lly, crop.ury), std::min(media.lly, media.ury)),
                          std::min(std::max(crop.llx, crop.urx), std::max(media.llx, media.urx)),
                          std::min(std::max(crop.lly, crop.ury), std::max(media.lly, media.ury))};
    // Boxes that do not overlap, or only touch, leave no area.
    if (clipped.urx <= clipped.llx || clipped.ury <= clipped.lly)
        return media;
    return clipped;
}

} // namespace

std::optional<PageSize> ShownPageSize(const std::optional<PageBox>& media, const std::optional<PageBox>& crop,
                                      bool sideways)
{
    if (!media && !crop)
        return std::nullopt;
    const PageBox box = media && crop ? VisibleBox(*media, *crop) : media ? *media : *crop;
    PageSize size{std::fabs(box.urx - box.llx), std::fabs(box.ury - box.lly)};
    if (sideways)
        std::swap(size.x, size.y);
    return size;
}

} // namespace platform::pdf
