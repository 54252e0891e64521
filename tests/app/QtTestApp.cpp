#include "QtTestApp.h"

#include <gtest/gtest.h>

namespace {

class DropModalStepsAtTestEnd : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { ++ModalStepGeneration(); }
};

// The application is made before the first test and destroyed before main returns, while Qt's
// own globals still exist.
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        testing::UnitTest::GetInstance()->listeners().Append(new DropModalStepsAtTestEnd);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[9] = "test_app";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
