#pragma once

// One Qt application object per test process, offscreen unless a platform is chosen: made on first use,
// deleted after the last test (Qt allows one application object at a time).

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace zorvane::testing {

template <typename Application>
class ApplicationEnvironment : public ::testing::Environment {
public:
    static Application& Get()
    {
        if (!application) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            application = new Application(argc, argv);
        }
        return *application;
    }

    // Deleting it lets Qt release what it holds (fonts among them) before the leak check.
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }

private:
    static inline int argc = 1;
    static inline char name[] = "zorvane_tests";
    static inline char* argv[] = {name, nullptr};
    static inline Application* application = nullptr;
};

}  // namespace zorvane::testing
