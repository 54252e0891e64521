// libFuzzer entry: any bytes read as a restored setup text are handed, entry by entry, to the
// callbacks of their tags on a least Anchor; nothing may crash. What the Anchor then writes back
// as its setup text reads into the same settings: an exit never writes what the next start refuses.
#include "settings/Anchor.h"
#include "settings/Parser.h"
#include "shared/boxes/UserInterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The report of the ignored entries goes nowhere: a fuzzing run makes millions of them.
class QuietInterface final : public UserInterface {
public:
    BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons, BoxIcon) override
    {
        return BoxAnswer::Ok;
    }
    int ShowConfirm(std::string_view, std::string_view, WindowHandle, std::string_view, std::string_view) override
    {
        return 0;
    }
    std::unique_ptr<NoticeWindow> OpenNotice(WindowHandle) override { return nullptr; }
    std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view) override { return nullptr; }
    std::unique_ptr<ProgressStrip> OpenProgressStrip(WindowHandle, std::string_view) override { return nullptr; }
    void ReportMessage(std::string_view, const char*, int) override {}
    void ReportError(std::string_view, const char*, int) override {}
};

std::string Applied(std::string_view text)
{
    Anchor anchor({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    Parser parser(anchor);
    parser.ReadText(text);
    parser.Dispatch();
    return anchor.BuildSetupText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietInterface quiet;
    static const bool installed = (SetUserInterface(&quiet), true);
    (void)installed;
    const std::string written = Applied(std::string_view(reinterpret_cast<const char*>(data), size));
    if (Applied(written) != written)
        std::abort();
    return 0;
}
