/*
 * Connects circle images to the network image cache, answering at once from memory or else through
 * a coroutine.
 */
#include "ui/kit/circle_image_network_loader.h"

#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/kit/circle_image.h"

#include <QPointer>

namespace zv {

namespace {

// Parameters are taken by value because the coroutine outlives the loader call; references would
// dangle after the first wait.
QCoro::Task<void> load(QPointer<QObject> context, QString url, int decodeSize,
                       std::function<void(const QPixmap&)> done)
{
    const ImageResult image = co_await NetworkImageCache::instance().getImage(url, decodeSize);
    // The view may have gone while the image came.
    if (!context)
        co_return;
    done(image.isSuccess() ? QPixmap::fromImage(image.image) : QPixmap());
}

} // namespace

void installCircleImageNetworkLoader()
{
    if (CircleImage::hasImageLoader())
        return;
    CircleImage::setImageLoader(
        [](const QString& url, int decodeSize, QObject* context, std::function<void(const QPixmap&)> done) {
            if (std::optional<QImage> kept = NetworkImageCache::instance().memoryImage(url, decodeSize)) {
                done(QPixmap::fromImage(*kept));
                return;
            }
            startTask(load(QPointer(context), url, decodeSize, std::move(done)));
        });
}

} // namespace zv
