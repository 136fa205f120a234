#pragma once

// The application object of painting without a window: fonts and text need one, widgets are not there.

#include "ApplicationEnvironment.h"

#include <QGuiApplication>

namespace zorvane::testing {

using GuiTestApplicationEnvironment = ApplicationEnvironment<QGuiApplication>;

inline ::testing::Environment* const kGuiTestApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestApplicationEnvironment);

inline QGuiApplication& GuiTestApplication() { return GuiTestApplicationEnvironment::Get(); }

}  // namespace zorvane::testing
