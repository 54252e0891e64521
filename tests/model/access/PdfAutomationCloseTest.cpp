/*
 * Checks that ClosePdfAutomationQuietly lets no exception out, whether the installed close throws
 * the project's Exception, throws a standard one or is empty, and that the text of both failures
 * reaches the log.
 */
#include "model/access/PdfAutomationClose.h"
#include "shared/log/Exception.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(PdfAutomationClose, FailuresNeverLeaveTheCloseButAreLogged)
{
    testsupport::ScopedExceptionLog log;
    int calls = 0;
    const auto previous = SetPdfAutomationClose([&] {
        ++calls;
        throw Exception("Acrobat close failed", ExceptionSeverity::Fatal, "PDFFile", 7);
    });
    EXPECT_NO_THROW(ClosePdfAutomationQuietly());
    SetPdfAutomationClose([] { throw std::runtime_error("gone"); });
    EXPECT_NO_THROW(ClosePdfAutomationQuietly());
    SetPdfAutomationClose({});
    EXPECT_NO_THROW(ClosePdfAutomationQuietly());
    // Puts back the close found at the start, as the setting outlives this test.
    SetPdfAutomationClose(previous);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(log.Contents().find("Acrobat close failed"), std::string::npos);
    EXPECT_NE(log.Contents().find("gone"), std::string::npos);
}
