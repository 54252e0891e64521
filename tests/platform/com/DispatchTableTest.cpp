/*
 * Exercises late-bound calls on an object whose members are described by a static table.
 * GetIDsOfNames turns a name into an id from 10 to 14; Invoke then picks the entry by id and call
 * flags, fits the arguments to the declared parameters, and runs the property access or lambda.
 * Each test gets a new Sheet from the fixture. Ordinary calls go through CallByName, while those
 * that need an unusual argument layout build DISPPARAMS by hand.
 */
#include "ComTestSupport.h"

#include "platform/com/ComPtr.h"
#include "platform/com/DispatchObject.h"

#include <gtest/gtest.h>

using namespace platform::com;
using comtest::CallByName;

namespace {

// A late-bound class described by its table: a property, a method with an optional argument,
// an indexed property and a failing method.
class Sheet final : public DispatchObject<Sheet> {
public:
    static const DispatchTable<Sheet>& Members()
    {
        // One table serves all Sheet objects, which is why the lambdas capture nothing and receive
        // the object as self.
        static const auto table =
            DispatchTable<Sheet>()
                .Property<&Sheet::name_>(u"Name", 10)
                .Property<&Sheet::visible_>(u"Visible", 11)
                .Method(u"Resize", 12, {{u"rows", VT_I4}, {u"columns", VT_I2, true}}, VT_BSTR,
                        [](Sheet& self, DispatchCall& call) {
                            self.rows_ = call.I4(0);
                            // -1 marks an argument that was left out, so Resize(5) gives "5x-1"
                            // and stays distinct from a call that passes 0.
                            self.columns_ = call.Has(1) ? call.I2(1) : -1;
                            call.SetResult(Variant(std::to_string(self.rows_) + "x" + std::to_string(self.columns_)));
                            return S_OK;
                        })
                .Get(u"Rows", 13, {}, VT_R8,
                     [](Sheet& self, DispatchCall& call) {
                         call.SetResult(Variant(self.rows_)); // an I4 handed out as the declared R8
                         return S_OK;
                     })
                .Method(u"Protect", 14, {}, VT_EMPTY,
                        [](Sheet&, DispatchCall& call) { return call.Raise("Sheet", "Sheet is locked", E_FAIL); });
        return table;
    }

    std::string name_;
    bool visible_ = false;
    int32_t rows_ = 0;
    int16_t columns_ = 0;
};

class DispatchTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreateObject<Sheet>(IID_IDispatch, sheet_.PutVoid()), S_OK); }
    // The cast is valid because SetUp stores a Sheet in sheet_. It lets tests look at fields
    // without going through Invoke.
    Sheet& Object() { return *static_cast<Sheet*>(sheet_.Get()); }

    ComPtr<IDispatch> sheet_;
};

// A failed lookup is recorded but does not end the test; the caller then compares whatever id was
// left.
DISPID IdOf(IDispatch* object, const char16_t* name)
{
    DISPID id = 0;
    const OLECHAR* names[] = {name};
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    return id;
}

} // namespace

TEST_F(DispatchTableTest, NamesResolveWithoutCaseAndWithTheirParameters)
{
    EXPECT_EQ(IdOf(sheet_.Get(), u"NAME"), 10);
    EXPECT_EQ(IdOf(sheet_.Get(), u"resize"), 12);

    // The first name is the member and the others are its parameters, answered with their
    // positions: COLUMNS gives 1 and rows gives 0, in whatever order they are asked for. The
    // unknown depth fails the call as a whole, yet the other ids are still filled in.
    const OLECHAR* withParams[] = {u"Resize", u"COLUMNS", u"rows", u"depth"};
    DISPID ids[4] = {};
    EXPECT_EQ(sheet_->GetIDsOfNames(IID_NULL, withParams, 4, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 12);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], DISPID_UNKNOWN);

    // A mere prefix of Name must not match.
    const OLECHAR* unknown[] = {u"Nam"};
    DISPID id = 0;
    EXPECT_EQ(sheet_->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    EXPECT_EQ(sheet_->GetIDsOfNames(IID_IDispatch, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTableTest, PropertiesAndMethodsRunThroughTheTable)
{
    EXPECT_EQ(CallByName(sheet_.Get(), u"Name", DISPATCH_PROPERTYPUT, {Variant("Summary")}), S_OK);
    // Reads the field itself, so the put is proven without relying on the get that follows.
    EXPECT_EQ(Object().name_, "Summary");
    Variant result;
    EXPECT_EQ(CallByName(sheet_.Get(), u"Name", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "Summary");

    // Arguments are converted to the declared types: VT_I4 1 puts a BOOL, "7" an I4.
    EXPECT_EQ(CallByName(sheet_.Get(), u"Visible", DISPATCH_PROPERTYPUT, {Variant(int32_t{1})}), S_OK);
    EXPECT_TRUE(Object().visible_);
    EXPECT_EQ(CallByName(sheet_.Get(), u"Resize", DISPATCH_METHOD, {Variant("7"), Variant(int32_t{3})}, &result), S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "7x3");
    // Automation clients may set both flags when they cannot tell a method from a property read,
    // so an entry that is only a method has to accept the pair.
    EXPECT_EQ(
        CallByName(sheet_.Get(), u"Resize", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Variant(int32_t{5})}, &result),
        S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "5x-1") << "the optional argument was left out";
    EXPECT_EQ(CallByName(sheet_.Get(), u"Rows", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 5.0);
}

TEST_F(DispatchTableTest, NamedArgumentsArePlacedByPosition)
{
    // Resize(columns:=4, rows:=9): named arguments come first in rgvarg, in their own order.
    Variant args[] = {Variant(int16_t{4}), Variant(int32_t{9})};
    DISPID named[] = {1, 0};
    DISPPARAMS params{args, named, 2, 2};
    Variant result;
    EXPECT_EQ(sheet_->Invoke(12, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "9x4");

    // Resize(2, columns:=6): one named, then one positional.
    Variant mixed[] = {Variant(int16_t{6}), Variant(int32_t{2})};
    DISPID columns[] = {1};
    DISPPARAMS mixedParams{mixed, columns, 2, 1};
    // Invoke writes into this same Variant, so the earlier string is let go first.
    result.Clear();
    EXPECT_EQ(sheet_->Invoke(12, IID_NULL, 0, DISPATCH_METHOD, &mixedParams, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "2x6");
}

TEST_F(DispatchTableTest, InvokeRefusesCallsThatDoNotFitTheMember)
{
    Variant value("x");
    // Each case passes as many of these as its count says: 3 is one more than Resize takes, 1 goes
    // with the bogus name, and 0 leaves fewer arguments than names.
    Variant two[] = {Variant(int32_t{1}), Variant(int32_t{2}), Variant(int32_t{3})};
    Variant text[] = {Variant("many")};
    // This error value is automation's marker for an argument left out. It counts as an argument,
    // so the required rows fails with DISP_E_PARAMNOTOPTIONAL and not with a bad count.
    Variant missing[] = {Variant::Error(DISP_E_PARAMNOTFOUND)};
    DISPID put = DISPID_PROPERTYPUT;
    // Resize has only the parameter positions 0 and 1.
    DISPID bogus = 7;
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        DISPPARAMS params;
        HRESULT hr;
        uint32_t argErr;
    };
    const Case cases[] = {
        {"put without the DISPID_PROPERTYPUT argument",
         10,
         DISPATCH_PROPERTYPUT,
         {&value, nullptr, 1, 0},
         DISP_E_PARAMNOTFOUND,
         99},
        {"put of a method", 12, DISPATCH_PROPERTYPUT, {&value, &put, 1, 1}, DISP_E_MEMBERNOTFOUND, 99},
        {"method call of a property", 10, DISPATCH_METHOD, {nullptr, nullptr, 0, 0}, DISP_E_MEMBERNOTFOUND, 99},
        {"unknown id", 99, DISPATCH_METHOD, {nullptr, nullptr, 0, 0}, DISP_E_MEMBERNOTFOUND, 99},
        {"too many arguments", 12, DISPATCH_METHOD, {two, nullptr, 3, 0}, DISP_E_BADPARAMCOUNT, 99},
        {"required argument absent", 12, DISPATCH_METHOD, {nullptr, nullptr, 0, 0}, DISP_E_BADPARAMCOUNT, 99},
        {"required argument marked missing",
         12,
         DISPATCH_METHOD,
         {missing, nullptr, 1, 0},
         DISP_E_PARAMNOTOPTIONAL,
         99},
        {"argument of the wrong type", 12, DISPATCH_METHOD, {text, nullptr, 1, 0}, DISP_E_TYPEMISMATCH, 0},
        {"named argument of no parameter", 12, DISPATCH_METHOD, {two, &bogus, 1, 1}, DISP_E_PARAMNOTFOUND, 0},
        {"more names than arguments", 12, DISPATCH_METHOD, {two, &bogus, 0, 1}, E_INVALIDARG, 99},
    };
    for (const Case& c : cases) {
        // Invoke takes a pointer to non-const parameters, so each case works on a copy.
        DISPPARAMS params = c.params;
        // No case has an argument with index 99, so a 99 afterwards shows that Invoke left the
        // value alone. Only the wrong type and the unplaced name report an index, 0 in both cases.
        uint32_t argErr = 99;
        EXPECT_EQ(FormatHResult(sheet_->Invoke(c.id, IID_NULL, 0, c.flags, &params, nullptr, nullptr, &argErr)),
                  FormatHResult(c.hr))
            << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
    }
    DISPPARAMS none{};
    EXPECT_EQ(sheet_->Invoke(10, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(sheet_->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(DispatchTableTest, AFailingMemberFillsTheExceptionRecord)
{
    EXCEPINFO info;
    EXPECT_EQ(CallByName(sheet_.Get(), u"Protect", DISPATCH_METHOD, {}, nullptr, nullptr, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(BstrToUtf8(info.bstrDescription), "Sheet is locked");
    EXPECT_EQ(BstrToUtf8(info.bstrSource), "Sheet");
    EXPECT_EQ(info.scode, E_FAIL);
    ClearExcepInfo(&info);
    EXPECT_EQ(CallByName(sheet_.Get(), u"Protect", DISPATCH_METHOD, {}), DISP_E_EXCEPTION) << "no record asked for";
}

TEST_F(DispatchTableTest, ReferencesAndInterfaces)
{
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(sheet_.As(unknown), S_OK);
    EXPECT_EQ(unknown.Get(), static_cast<IUnknown*>(sheet_.Get()));
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(sheet_.As(factory), E_NOINTERFACE);
    EXPECT_FALSE(factory);
    // sheet_ and unknown hold one reference each, so AddRef gives 3; the failed request for
    // IClassFactory added none.
    EXPECT_EQ(sheet_->AddRef(), 3u);
    EXPECT_EQ(sheet_->Release(), 2u);
    // Compared relative to this reading, as other objects of the module may be alive.
    const long alive = ModuleObjectCount().load();
    unknown.Reset();
    // Detach gives up the pointer without releasing it, so this Release drops the last reference
    // and the fixture has nothing left to release.
    EXPECT_EQ(sheet_.Detach()->Release(), 0u);
    EXPECT_EQ(ModuleObjectCount().load(), alive - 1);
}
