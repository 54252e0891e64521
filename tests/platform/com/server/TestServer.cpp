// The test server: one late-bound class with a text property, a number property, an indexed
// property, methods with optional and typed arguments, one that fails, one that shows a box and
// one returning a child.
#include "TestServer.h"

#include "platform/box/MessageBox.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/ServerEntryPoints.h"

#include <array>
#include <map>

using namespace platform::com;

namespace {

// Each member is an entry in the dispatch table: the two plain properties are bound straight to
// fields, the others to lambdas that read their arguments from the call and put their result into
// it. The number in each entry is its dispatch id, and the two Cell entries share id 7 because
// they are the get and put sides of one property.
class Counter final : public DispatchObject<Counter> {
public:
    static const DispatchTable<Counter>& Members()
    {
        // Built on the first call and shared by all instances, so the lambdas capture nothing and
        // receive their object as self.
        static const auto table =
            DispatchTable<Counter>()
                .Property<&Counter::name_>(u"Name", 1)
                .Property<&Counter::count_>(u"Count", 2)
                .Method(u"Add", 3, {{u"amount", VT_I4}, {u"times", VT_I4, true}}, VT_I4,
                        [](Counter& self, DispatchCall& call) {
                            // The second argument is optional and counts as 1 when absent: Add(5)
                            // adds 5, Add(5, 3) adds 15.
                            const int32_t times = call.Has(1) ? call.I4(1) : 1;
                            self.count_ += call.I4(0) * times;
                            call.SetResult(Variant(self.count_));
                            return S_OK;
                        })
                .Method(u"Describe", 4, {{u"prefix", VT_BSTR}}, VT_BSTR,
                        [](Counter& self, DispatchCall& call) {
                            // With prefix "> ", name "a" and count 3 the result is "> a=3".
                            call.SetResult(Variant(call.Text(0) + self.name_ + "=" + std::to_string(self.count_)));
                            return S_OK;
                        })
                .Method(u"Fail", 5, {}, VT_EMPTY,
                        [](Counter&, DispatchCall& call) { return call.Raise("Counter", "Counter refused"); })
                .Method(u"Announce", 8, {{u"text", VT_BSTR}}, VT_EMPTY,
                        [](Counter&, DispatchCall& call) {
                            platform::box::MessageBox(call.Text(0), "Counter", platform::box::Icon::Information);
                            return S_OK;
                        })
                .Get(u"Child", 6, {}, VT_DISPATCH,
                     [](Counter&, DispatchCall& call) {
                         IDispatch* child = nullptr;
                         // The child is a new Counter with an empty name and a count of 0, not a
                         // view of this one.
                         const HRESULT hr = CreateObject<Counter>(IID_IDispatch, reinterpret_cast<void**>(&child));
                         if (Succeeded(hr)) {
                             call.SetResult(Variant(child));
                             // Drops the reference from CreateObject only after the result has
                             // been made from the pointer; releasing first could destroy the child
                             // too early.
                             child->Release();
                         }
                         return hr;
                     })
                .Get(u"Cell", 7, {{u"row", VT_I4}, {u"column", VT_I4}}, VT_VARIANT,
                     [](Counter& self, DispatchCall& call) {
                         const auto found = self.cells_.find({call.I4(0), call.I4(1)});
                         // A cell never written is no error: the call succeeds without setting a
                         // result.
                         if (found != self.cells_.end())
                             call.SetResult(found->second);
                         return S_OK;
                     })
                .Put(u"Cell", 7, {{u"row", VT_I4}, {u"column", VT_I4}, {u"value", VT_VARIANT}},
                     [](Counter& self, DispatchCall& call) {
                         // Writing a cell again replaces its value, as the map has one entry for
                         // each pair.
                         self.cells_[{call.I4(0), call.I4(1)}] = Variant(call.Arg(2));
                         return S_OK;
                     });
        return table;
    }

private:
    std::string name_;
    int32_t count_ = 0;
    // Keyed by row, then column. Only written cells take space, and no index is out of range.
    std::map<std::pair<int32_t, int32_t>, Variant> cells_;
};

} // namespace

std::span<const ServerClass> platform::com::ServerClasses()
{
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const std::array<ServerClass, 1> classes{{
        {testserver::CounterClsid, testserver::CounterProgId, "Test counter", &CreateInstanceOf<Counter>},
    }};
    return classes;
}
