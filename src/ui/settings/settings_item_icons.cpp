/*
 * Maps a settings row's id to its SVG file and draws that picture into a fixed-size label.
 */
#include "ui/settings/settings_item_icons.h"

#include "ui/kit/display/svg_picture.h"

#include <QLabel>

namespace zv {

QString SettingsItemIcons::pathOf(const QString& id)
{
    return QStringLiteral("assets/settings/") + id + QStringLiteral(".svg");
}

QWidget* SettingsItemIcons::build(const QString& id, int size, std::optional<QColor> tint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("icon_") + id);
    label->setFixedSize(size, size);
    // The size is in logical pixels: a label of 24 covers 48 device pixels at a ratio of 2, so the
    // renderer needs the ratio too.
    const qreal ratio = label->devicePixelRatioF();
    QPixmap picture = SvgPicture::render(pathOf(id), QSize(size, size), ratio, tint);
    label->setPixmap(picture);
    return label;
}

} // namespace zv
