/*
 * Builds an AppPlatform that plays one shared replay as the frame. Every link it makes wraps that
 * same replay backend, and the replay is also the notice source. The frame lock is
 * kReplayFrameLock, the mouse draws alongside touch, the simulation button is shown and firmware
 * files are read without blocking.
 */
#include "demo/ReplayPlatform.h"

#include "platform/linux/OwnExecutableName.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/RegularFileRead.h"

namespace zorvane {

AppPlatform ReplayPlatform(std::shared_ptr<recording::ReplayHidBackend> replay)
{
    AppPlatform platform;
    platform.link = [replay] {
        return LinkPlatform{replay, std::make_shared<ProcProcessList>(), OwnExecutableName()};
    };
    platform.notices = [replay] { return replay; };
    platform.frameLock = kReplayFrameLock;
    platform.drawingPointer = DrawingPointer::TouchAndMouse;
    platform.simulationButton = true;
    platform.firmware.readFile = ReadRegularFileWithoutBlocking;
    return platform;
}

}  // namespace zorvane
