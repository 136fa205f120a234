#include "widgets/Artwork.h"

#include "widgets/ArtworkParts.h"
#include "widgets/DevicePicture.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace zorvane {
namespace {

using artwork::Cell;
using artwork::FindResource;
using artwork::Resource;
using artwork::State;

// Each picture is painted in the resource's own coordinates, scaled onto its whole-pixel cell of the
// strip, so no picture bleeds into its neighbour at any ratio.
QImage Render(const Resource& resource, qreal ratio)
{
    const int pictureWidth = resource.width / resource.pictures;
    const QSize cell = DevicePixels(QSize(pictureWidth, resource.height), ratio);
    QImage strip(cell.width() * resource.pictures, cell.height(), QImage::Format_RGB32);
    strip.fill(artwork::kPageBackground);
    QPainter painter(&strip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const qreal xScale = static_cast<qreal>(cell.width()) / pictureWidth;
    const qreal yScale = static_cast<qreal>(cell.height()) / resource.height;
    for (int index = 0; index < resource.pictures; ++index) {
        painter.save();
        painter.translate(index * cell.width(), 0);
        painter.scale(xScale, yScale);
        painter.translate(-index * pictureWidth, 0);
        const QRectF rect(index * pictureWidth, 0, pictureWidth, resource.height);
        painter.setClipRect(rect);
        resource.paint(painter, Cell{rect, static_cast<State>(index), resource});
        painter.restore();
    }
    painter.end();
    strip.setDevicePixelRatio(ratio);
    return strip;
}

QImage RenderIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    artwork::PaintIconTile(painter, QRectF(0, 0, size, size));
    return icon;
}

// Images are drawn once, on first request, by whichever thread asks first, and then shared.
template <typename Key>
class Cache {
public:
    template <typename Render>
    QImage Get(const Key& key, const Render& render)
    {
        const std::lock_guard lock(mutex_);
        auto [entry, inserted] = images_.try_emplace(key);
        if (inserted) {
            entry->second = render();
        }
        return entry->second;
    }

private:
    std::mutex mutex_;
    std::map<Key, QImage> images_;
};

}  // namespace

QImage Artwork::Bitmap(int resourceId, qreal devicePixelRatio)
{
    const Resource* resource = FindResource(resourceId);
    if (resource == nullptr || !(devicePixelRatio > 0)) {
        return {};
    }
    static Cache<std::pair<int, qreal>> cache;
    return cache.Get({resourceId, devicePixelRatio}, [&] { return Render(*resource, devicePixelRatio); });
}

void Artwork::Draw(QPainter& painter, QPoint at, int resourceId)
{
    const QPaintDevice* device = painter.device();
    painter.drawImage(at, Bitmap(resourceId, device ? device->devicePixelRatioF() : 1));
}

int Artwork::PictureCount(int resourceId)
{
    const Resource* resource = FindResource(resourceId);
    return resource ? resource->pictures : 0;
}

std::vector<int> Artwork::ResourceIds()
{
    std::vector<int> ids;
    for (const Resource& resource : artwork::Resources()) {
        ids.push_back(resource.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QImage Artwork::ProgramIcon(int size)
{
    constexpr int kLargest = 1024;
    if (size < 1 || size > kLargest) {
        return {};
    }
    static Cache<int> cache;
    return cache.Get(size, [size] { return RenderIcon(size); });
}

std::vector<int> Artwork::ProgramIconSizes()
{
    return {16, 24, 32, 48, 64, 96, 128, 256};
}

}  // namespace zorvane
