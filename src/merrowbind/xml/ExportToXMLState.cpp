#include "merrowbind/xml/ExportToXMLState.h"

namespace merrowbind::xml {

namespace {

// Initial-exec: the library is loaded with dlopen, and the leak checker of our sanitizer builds
// crashes on the dynamically allocated TLS blocks of such libraries; one pointer fits the static
// TLS reserve that the loader keeps for them.
thread_local std::unique_ptr<ExportToXMLState> state __attribute__((tls_model("initial-exec")));

} // namespace

ExportToXMLState& State()
{
    if (!state)
        state = std::make_unique<ExportToXMLState>();
    return *state;
}

void ResetState()
{
    state.reset();
}

} // namespace merrowbind::xml
