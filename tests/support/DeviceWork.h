#pragma once

#include "pages/DeviceThread.h"

#include <QCoreApplication>

namespace zorvane::testing {

// Lets the device thread finish every page operation started so far and hands the pages their results,
// as the event loop would; work a result starts finishes too. Waits on the thread, never sleeps.
inline void FinishDeviceWork()
{
    DeviceThread& thread = GetDeviceThread();
    do {
        thread.WaitIdle();
        QCoreApplication::sendPostedEvents();
    } while (!thread.idle());
}

}  // namespace zorvane::testing
