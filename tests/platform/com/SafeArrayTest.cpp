/*
 * Exercises the array functions on arrays of variants and of integers: bounds, storing and
 * fetching elements, error codes, refused creations and ownership by a Variant. Arrays are created
 * with one bound per dimension, filled through index vectors and read back into a Variant, which
 * is how the tests see conversions and copies.
 */
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

// Destroys the array when the test leaves its scope, which includes the early return of a failed
// ASSERT.
struct ArrayHolder {
    SAFEARRAY* array;
    ~ArrayHolder() { SafeArrayDestroy(array); }
};

} // namespace

TEST(SafeArray, TwoDimensionsWithBoundsFromOne)
{
    // Each bound is an element count followed by the lower index, so {100, 1} spans 1 to 1 + 100 -
    // 1 = 100.
    const SAFEARRAYBOUND bounds[] = {{100, 1}, {6, 1}};
    ArrayHolder holder{SafeArrayCreate(VT_VARIANT, 2, bounds)};
    ASSERT_NE(holder.array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(holder.array), 2u);
    int32_t low = 0, high = 0;
    EXPECT_EQ(SafeArrayGetLBound(holder.array, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(holder.array, 1, &high), S_OK);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(SafeArrayGetUBound(holder.array, 2, &high), S_OK);
    EXPECT_EQ(high, 6);

    const int32_t corner[] = {100, 6};
    Bstr text("cell");
    // A bare string goes in here, and the element reads back as a VT_BSTR variant.
    EXPECT_EQ(SafeArrayPutElement(holder.array, corner, text.Get()), S_OK);
    const Variant number(int32_t{7});
    const int32_t first[] = {1, 1};
    EXPECT_EQ(SafeArrayPutElement(holder.array, first, &number), S_OK);

    Variant out;
    EXPECT_EQ(SafeArrayGetElement(holder.array, corner, &out), S_OK);
    EXPECT_EQ(out.vt, VT_BSTR);
    EXPECT_EQ(BstrToUtf8(out.bstrVal), "cell");
    EXPECT_NE(out.bstrVal, text.Get()) << "the array keeps its own copy";
    EXPECT_EQ(SafeArrayGetElement(holder.array, first, &out), S_OK);
    EXPECT_EQ(out.vt, VT_I4);
    // An element that was never written reads as VT_EMPTY, and the fetch replaces the number still
    // held in out.
    const int32_t untouched[] = {2, 1};
    EXPECT_EQ(SafeArrayGetElement(holder.array, untouched, &out), S_OK);
    EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST(SafeArray, ElementCallsReportTheirErrors)
{
    // Valid rows are 1 to 3 and valid columns -1 to 0, so {3, 0} is the last element and {1, 1} is
    // one column too far.
    const SAFEARRAYBOUND bounds[] = {{3, 1}, {2, -1}};
    ArrayHolder holder{SafeArrayCreate(VT_I4, 2, bounds)};
    ASSERT_NE(holder.array, nullptr);
    const Variant number(int32_t{5});
    const Variant text("x");
    const Variant numeric("12");
    struct Case {
        const char* what;
        SAFEARRAY* array;
        std::vector<int32_t> indices;
        const VARIANT* value;
        HRESULT hr;
    };
    const Case cases[] = {
        {"inside", holder.array, {3, 0}, &number, S_OK},
        {"text that reads as a number", holder.array, {1, -1}, &numeric, S_OK},
        {"row below the lower bound", holder.array, {0, 0}, &number, DISP_E_BADINDEX},
        {"row above the upper bound", holder.array, {4, 0}, &number, DISP_E_BADINDEX},
        {"column below a negative lower bound", holder.array, {1, -2}, &number, DISP_E_BADINDEX},
        {"column above", holder.array, {1, 1}, &number, DISP_E_BADINDEX},
        {"value of the wrong type", holder.array, {1, 0}, &text, DISP_E_TYPEMISMATCH},
        {"no value", holder.array, {1, 0}, nullptr, E_INVALIDARG},
        {"no array", nullptr, {1, 0}, &number, E_INVALIDARG},
        {"no indices", holder.array, {}, &number, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // An empty index list stands for a null pointer in the calls below.
        const int32_t* indices = c.indices.empty() ? nullptr : c.indices.data();
        EXPECT_EQ(FormatHResult(SafeArrayPutElement(c.array, indices, c.value)), FormatHResult(c.hr)) << c.what;
        Variant out;
        // Fetching takes no value, so the rows that fail only because of their value have no
        // matching error here.
        if (c.value && c.hr != DISP_E_TYPEMISMATCH) {
            EXPECT_EQ(FormatHResult(SafeArrayGetElement(c.array, indices, &out)), FormatHResult(c.hr)) << c.what;
        }
    }
    Variant out;
    // The text "12" was stored here by the second row and no later row writes to it, so it must
    // read back converted to the array's integer type.
    const int32_t stored[] = {1, -1};
    ASSERT_EQ(SafeArrayGetElement(holder.array, stored, &out), S_OK);
    EXPECT_EQ(out.vt, VT_I4);
    EXPECT_EQ(out.lVal, 12);

    int32_t bound = 0;
    // Dimensions count from 1: with two of them, 0 and 3 are both out of range.
    EXPECT_EQ(SafeArrayGetLBound(holder.array, 0, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(holder.array, 3, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(holder.array, 2, &bound), S_OK);
    EXPECT_EQ(bound, -1);
    EXPECT_EQ(SafeArrayGetUBound(nullptr, 1, &bound), E_INVALIDARG);
    EXPECT_EQ(SafeArrayDestroy(nullptr), E_INVALIDARG);
}

TEST(SafeArray, CreationRefusesWhatItCannotHold)
{
    const SAFEARRAYBOUND one[] = {{4, 1}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 0, one), nullptr);
    EXPECT_EQ(SafeArrayCreate(0x77, 1, one), nullptr);
    // The element count alone nearly fills 64 bits, so multiplying it by the size of a variant
    // would overflow.
    const SAFEARRAYBOUND huge[] = {{0xFFFFFFFF, 1}, {0xFFFFFFFF, 1}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
    // The upper bound would be 0x7FFFFFFF + 9, beyond a 32-bit signed index.
    const SAFEARRAYBOUND wraps[] = {{10, 0x7FFFFFFF}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, wraps), nullptr);
}

TEST(SafeArray, AVariantOwnsAndCopiesItsArray)
{
    Variant block;
    const SAFEARRAYBOUND bounds[] = {{2, 1}};
    // Filling the tag and the pointer directly hands the array to block, so no ArrayHolder is used
    // here.
    block.vt = VT_ARRAY | VT_VARIANT;
    block.parray = SafeArrayCreate(VT_VARIANT, 1, bounds);
    const int32_t index[] = {2};
    const Variant text("kept");
    ASSERT_EQ(SafeArrayPutElement(block.parray, index, &text), S_OK);

    Variant copy = block;
    ASSERT_NE(copy.parray, block.parray);
    // The original is cleared before the copy is read, so a copy that shared its storage could not
    // pass.
    block.Clear();
    Variant out;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, index, &out), S_OK);
    EXPECT_EQ(BstrToUtf8(out.bstrVal), "kept");
    Variant converted;
    EXPECT_EQ(VariantChangeType(&converted, &copy, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}
