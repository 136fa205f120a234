/*
 * Draws the numbered bitmap strips and the program icon in code. Each image is kept once drawn,
 * keyed by resource id or icon size, in function-local maps guarded by one mutex.
 */
#include "widgets/Artwork.h"

#include "widgets/ArtworkParts.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <mutex>

namespace zorvane {
namespace {

using artwork::Cell;
using artwork::FindResource;
using artwork::Resource;
using artwork::State;

QImage Render(const Resource& resource)
{
    QImage strip(resource.width, resource.height, QImage::Format_RGB32);
    strip.fill(artwork::kPageBackground);
    QPainter painter(&strip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Integer division: a 300-wide strip of 3 pictures gives 100-pixel slots with picture 2 at x
    // 200, and any leftover columns stay page background.
    const int pictureWidth = resource.width / resource.pictures;
    for (int index = 0; index < resource.pictures; ++index) {
        painter.save();
        const QRectF rect(index * pictureWidth, 0, pictureWidth, resource.height);
        painter.setClipRect(rect);
        // The slot index is cast to State, so the enum's order decides which state each slot
        // shows; save and restore keep one picture's clip from reaching the next.
        resource.paint(painter, Cell{rect, static_cast<State>(index), resource});
        painter.restore();
    }
    return strip;
}

QImage RenderIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // Transparent so the corners outside the tile stay clear.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    artwork::PaintIconTile(painter, QRectF(0, 0, size, size));
    return icon;
}

// Images are drawn once, on first request, by whichever thread asks first.
QImage Cached(std::map<int, QImage>& cache, int key, QImage (*render)(int))
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Rendering runs under the lock, so a second caller waits for the first drawing instead of
    // repeating it.
    auto [entry, inserted] = cache.try_emplace(key);
    if (inserted) {
        entry->second = render(key);
    }
    return entry->second;
}

}  // namespace

QImage Artwork::Bitmap(int resourceId)
{
    // Checked before the cache so unknown ids leave no entry, and so the lambda can dereference
    // the lookup.
    if (FindResource(resourceId) == nullptr) {
        return {};
    }
    static std::map<int, QImage> cache;
    return Cached(cache, resourceId, [](int id) { return Render(*FindResource(id)); });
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
    // Range checked before caching so only valid sizes get entries; each distinct size is drawn
    // once and kept.
    if (size < 1 || size > kLargest) {
        return {};
    }
    static std::map<int, QImage> cache;
    return Cached(cache, size, RenderIcon);
}

std::vector<int> Artwork::ProgramIconSizes()
{
    return {16, 32, 48, 256};
}

}  // namespace zorvane
