/*
 * Keeps the picture between frames. A clear, or a new size, pixel ratio or style, repaints the
 * paper and all the ink; otherwise only the new ink goes on top.
 */
#include "drawing/DrawingPicture.h"

#include "drawing/DrawingPaint.h"

namespace zorvane {

const QImage& DrawingPicture::Compose(StrokeStore& store, const Requests& requests)
{
    if (requests.clear) {
        store.Clear();
        picture_ = QImage();
    }
    if (picture_.isNull() || picture_.size() != requests.size || picture_.devicePixelRatio() != requests.devicePixelRatio ||
        paintedStyle_ != requests.style) {
        picture_ = QImage(requests.size, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(requests.devicePixelRatio);
        paintedStyle_ = requests.style;
        PaintPaper(picture_, paintedStyle_);
        Paint(store.TakeAllInk());
    } else {
        Paint(store.TakeNewInk());
    }
    return picture_;
}

void DrawingPicture::Paint(const std::vector<InkPiece>& pieces)
{
    PaintInk(picture_, paintedStyle_, pieces);
    // A piece not from its stroke's start repeats the last point already painted, so a 5-point
    // piece adds 4.
    for (const InkPiece& piece : pieces)
        paintedPoints_ += piece.path.size() - (piece.fromStart ? 0 : 1);
}

}  // namespace zorvane
