// The automation objects over Document: the document, the page it hands out and the page's size.
#pragma once

#include <cstdint>

#include "platform/com/DispatchObject.h"
#include "platform/pdf/Document.h"

namespace platform::pdf {

// Open answers false for a file that is not a readable PDF, as the document then stays closed;
// every other member of a closed document fails with an exception that names the reason, and so
// do a SetInfo, a Save or an AcquirePage that cannot be done. GetInfo gives an empty value for a
// key the document does not hold.
class PdDocObject final : public platform::com::DispatchObject<PdDocObject> {
public:
    static const platform::com::DispatchTable<PdDocObject>& Members();

private:
    friend struct PdDocMembers;
    Document document_;
};

class PdPageObject final : public platform::com::DispatchObject<PdPageObject> {
public:
    explicit PdPageObject(PageSize size) : size_(size) {}
    static const platform::com::DispatchTable<PdPageObject>& Members();

private:
    PageSize size_;
};

// x and y are 16-bit numbers of points, as callers of the page size expect.
class PdPointObject final : public platform::com::DispatchObject<PdPointObject> {
public:
    PdPointObject(int16_t x, int16_t y) : x_(x), y_(y) {}
    static const platform::com::DispatchTable<PdPointObject>& Members();

private:
    int16_t x_;
    int16_t y_;
};

} // namespace platform::pdf
