/*
 * Keeps one process-wide handler in a function-local static. It is called only for a no-reply or
 * no-device status; with no handler set, the status is ignored.
 */
#include "pages/LinkLoss.h"

namespace zorvane {
namespace {

std::function<void()>& Handler()
{
    static std::function<void()> handler;
    return handler;
}

}  // namespace

bool MeansFrameGone(LinkStatus status)
{
    return status == link_status::kNoReply || status == link_status::kNoDevice;
}

void SetLinkLossHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void NoteLinkStatus(LinkStatus status)
{
    if (MeansFrameGone(status) && Handler())
        Handler()();
}

}  // namespace zorvane
