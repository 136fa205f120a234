/*
 * Implements DrawWorker's loop on its own thread. The setters write into requests_ under lock_ and
 * call Wake. Run copies the requests, composes, and hands the frame over with the lock released,
 * so setters never wait for a frame. It then sleeps until there is news, an exit request, or the
 * end of the idle period. Stop sets the exit flag and joins the thread.
 */
#include "drawing/DrawWorker.h"

#include <utility>

namespace zorvane {

DrawWorker::DrawWorker(StrokeStore& store, QSize size, const DrawStyle& style, HandOver handOver,
                       std::chrono::milliseconds idlePeriod)
    : store_(store)
    , handOver_(std::move(handOver))
    , idlePeriod_(idlePeriod)
    , requests_{size, style}
    , thread_([this] { Run(); })
{
}

DrawWorker::~DrawWorker() { Stop(); }

void DrawWorker::SetStyle(const DrawStyle& style)
{
    std::lock_guard guard(lock_);
    requests_.style = style;
    Wake();
}

void DrawWorker::SetSize(QSize size, qreal devicePixelRatio)
{
    std::lock_guard guard(lock_);
    requests_.size = size;
    requests_.devicePixelRatio = devicePixelRatio;
    Wake();
}

void DrawWorker::RequestClear()
{
    std::lock_guard guard(lock_);
    requests_.clear = true;
    Wake();
}

void DrawWorker::NotifyInput()
{
    std::lock_guard guard(lock_);
    Wake();
}

void DrawWorker::Wake()
{
    news_ = true;
    wake_.notify_one();
}

void DrawWorker::Stop()
{
    {
        std::lock_guard guard(lock_);
        exitRequested_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void DrawWorker::Run()
{
    std::unique_lock guard(lock_);
    while (!exitRequested_) {
        const DrawingPicture::Requests requests = requests_;
        // A clear is one-shot: it is dropped once taken, so only one frame forgets the strokes.
        requests_.clear = false;
        news_ = false;
        guard.unlock();
        handOver_(picture_.Compose(store_, requests));
        guard.lock();
        // A Wake that arrives during composing has already set news_, so this wait returns at
        // once. With no news, it times out after idlePeriod_ and composes anyway.
        wake_.wait_for(guard, idlePeriod_, [this] { return exitRequested_ || news_; });
    }
}

}  // namespace zorvane
