#pragma once

// The full application object, which widgets need.

#include "ApplicationEnvironment.h"

#include <QApplication>

namespace zorvane::testing {

using TestApplicationEnvironment = ApplicationEnvironment<QApplication>;

inline ::testing::Environment* const kTestApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment);

inline QApplication& TestApplication() { return TestApplicationEnvironment::Get(); }

}  // namespace zorvane::testing
