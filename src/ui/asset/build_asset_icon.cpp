/*
 * Chooses between a network image and an empty label of the same fixed size, so a row keeps its
 * layout whether or not the asset has a usable address.
 */
#include "ui/asset/build_asset_icon.h"

#include "ui/kit/circle_image.h"

#include <QLabel>
#include <QUrl>

namespace zv {

QWidget* buildAssetIcon(int size, const QString& url, QWidget* parent)
{
    const QString scheme = QUrl(url).scheme().toLower();
    const bool fetchable = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // A bare file name or a resource path has no http scheme, so it gets the empty box as well.
    if (url.isEmpty() || !fetchable) {
        auto* empty = new QLabel(QString(), parent);
        empty->setObjectName(QStringLiteral("assetIconEmpty"));
        empty->setFixedSize(size, size);
        return empty;
    }
    CircleImageOptions options;
    options.avatar = true;
    auto* image = buildCircleImage(size, QColor(Qt::white), url, QColor(Qt::white), options, parent);
    image->setObjectName(QStringLiteral("assetIcon"));
    image->setFixedSize(size, size);
    return image;
}

} // namespace zv
