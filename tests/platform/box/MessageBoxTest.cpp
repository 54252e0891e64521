/*
 * Checks where a box ends up: Record is installed as the handler and HostRecord as the host
 * function, and each appends to its own vector, so the two sizes show which route a call took.
 */
#include "platform/box/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::box;

namespace {

struct Shown {
    std::string text, title;
    Icon icon;
};
std::vector<Shown> shown;

void Record(std::string_view text, std::string_view title, Icon icon)
{
    // The views are copied into strings because the records are read after the call has returned.
    shown.push_back({std::string(text), std::string(title), icon});
}

// Stands for the host's box function as a server library is handed it.
std::vector<Shown> hosted;
void HostRecord(const char* text, const char* title, int icon)
{
    hosted.push_back({text, title, static_cast<Icon>(icon)});
}

} // namespace

TEST(MessageBox, GoesToTheInstalledHandlerOrTheHostsFunction)
{
    shown.clear();
    hosted.clear();
    const Handler old = InstallHandler(Record);
    MessageBox("Export is done", "Merrowbind", Icon::Information);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Export is done");
    EXPECT_EQ(shown[0].title, "Merrowbind");
    EXPECT_EQ(shown[0].icon, Icon::Information);

    UseHostBoxFunction(HostRecord);
    MessageBox("Error in Exporting !", "", Icon::Critical);
    // Cleared before the HostBox call below, which is expected to end in Record.
    UseHostBoxFunction(nullptr);
    ASSERT_EQ(hosted.size(), 1u);
    EXPECT_EQ(hosted[0].text, "Error in Exporting !");
    EXPECT_EQ(hosted[0].icon, Icon::Critical);
    // Still one: while a host function is set, it is called instead of the handler, not as well.
    EXPECT_EQ(shown.size(), 1u);

    // What a library hands on through HostBox reaches this module's handler.
    HostBox("from a library", "t", static_cast<int>(Icon::Exclamation));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].icon, Icon::Exclamation);
    InstallHandler(old);
}
