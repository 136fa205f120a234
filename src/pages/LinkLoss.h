#pragma once

#include "link/LinkStatus.h"

#include <functional>

namespace zorvane {

// Whether a page's operation found the frame gone: no reply, or no frame to open.
bool MeansFrameGone(LinkStatus status);

// The window's answer to a page that found the frame gone (the connection light turns red). Interface
// thread; set by the main window, cleared before it goes.
void SetLinkLossHandler(std::function<void()> handler);
// Pages pass the status of each finished operation; a frame found gone reaches the handler.
void NoteLinkStatus(LinkStatus status);

}  // namespace zorvane
