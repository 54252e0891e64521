// A file compared with its golden copy under tests/fixtures/views; QDX_UPDATE_GOLDEN=1 rewrites
// the golden copy from the file.
#pragma once

#include "merrowbind/xml/XmlTestSupport.h"

#include <cstdlib>

namespace viewtest {

inline void ExpectGolden(const std::string& file, const std::string& goldenName)
{
    const std::string golden = std::string(QDX_FIXTURES_DIR) + "/views/" + goldenName;
    const std::string text = xmltest::ReadAll(file);
    if (std::getenv("QDX_UPDATE_GOLDEN")) {
        xmltest::WriteAll(golden, text);
        return;
    }
    EXPECT_EQ(text, xmltest::ReadAll(golden)) << "differs from " << golden;
}

} // namespace viewtest
