#include "ui/kit/kit_icon.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace zv {

namespace {

// Drawn on a 24 x 24 grid with a 2-unit round stroke.
void draw(QPainter& p, KitIcon::Kind kind)
{
    using K = KitIcon::Kind;
    switch (kind) {
    case K::None:
        break;
    case K::Back:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case K::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case K::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case K::Refresh: {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(5, 5, 14, 14), 60);
        arc.arcTo(QRectF(5, 5, 14, 14), 60, 290);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({QPointF(13.5, 3.5), QPointF(17.5, 6.5), QPointF(14, 10)}));
        break;
    }
    case K::More: {
        const QPen pen = p.pen();
        p.setBrush(pen.color());
        p.setPen(Qt::NoPen);
        for (double x : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(x, 12), 1.8, 1.8);
        p.setPen(pen);
        break;
    }
    case K::Filter:
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(20, 5), QPointF(14, 12.5), QPointF(14, 19),
                                 QPointF(10, 17), QPointF(10, 12.5)}));
        break;
    case K::Calendar:
        p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
        p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
        break;
    case K::Stat:
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        p.drawLine(QPointF(7, 17), QPointF(7, 12));
        p.drawLine(QPointF(12, 17), QPointF(12, 6));
        p.drawLine(QPointF(17, 17), QPointF(17, 9));
        break;
    case K::Drawer:
        for (double y : {7.0, 12.0, 17.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case K::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 5.5, 5.5);
        p.drawLine(QPointF(14.5, 14.5), QPointF(19.5, 19.5));
        break;
    case K::Picture:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 14), 2, 2);
        p.drawPolyline(QPolygonF(
            {QPointF(6, 16.5), QPointF(10, 11.5), QPointF(13, 14.5), QPointF(15, 12.5), QPointF(18, 16.5)}));
        p.drawEllipse(QPointF(15.5, 8.8), 1.3, 1.3);
        break;
    case K::BrokenImage:
        // The frame torn apart along a zigzag, the two halves a little apart.
        p.drawPolyline(
            QPolygonF({QPointF(11, 5), QPointF(5.5, 5), QPointF(3.5, 7), QPointF(3.5, 17), QPointF(5.5, 19),
                       QPointF(10, 19), QPointF(12, 14.5), QPointF(9.5, 11.5), QPointF(11, 5)}));
        p.drawPolyline(QPolygonF({QPointF(13.5, 5), QPointF(18.5, 5), QPointF(20.5, 7), QPointF(20.5, 17),
                                  QPointF(18.5, 19), QPointF(12.5, 19), QPointF(14.5, 14.5),
                                  QPointF(12, 11.5), QPointF(13.5, 5)}));
        break;
    case K::Eye: {
        QPainterPath lids;
        lids.moveTo(2.5, 12);
        lids.quadTo(12, 2, 21.5, 12);
        lids.quadTo(12, 22, 2.5, 12);
        p.drawPath(lids);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case K::Check:
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19.5, 7)}));
        break;
    }
}

} // namespace

QPixmap KitIcon::pixmap(Kind kind, const QColor& color, int size, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Every page's app bar and buttons ask for the same few icons, some at
    // every paint: each is drawn once and shared after.
    const QString key = QStringLiteral("zv_kit_icon_%1_%2_%3_%4")
                            .arg(int(kind))
                            .arg(quint64(color.rgba64()), 0, 16)
                            .arg(size)
                            .arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = drawn(kind, color, size, dpr);
    QPixmapCache::insert(key, pm);
    return pm;
}

QPixmap KitIcon::drawn(Kind kind, const QColor& color, int size, qreal dpr)
{
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p, kind);
    return pm;
}

QIcon KitIcon::icon(Kind kind, const QColor& color, int size)
{
    QIcon icon;
    icon.addPixmap(pixmap(kind, color, size, 1.0));
    icon.addPixmap(pixmap(kind, color, size, 2.0));
    return icon;
}

KitIcon::Kind KitIcon::fromAsset(const QString& assetPath)
{
    const QString name = QFileInfo(assetPath).completeBaseName();
    if (name == QLatin1String("ic_appbar_add"))
        return Kind::Add;
    if (name == QLatin1String("ic_appbar_filter"))
        return Kind::Filter;
    if (name == QLatin1String("ic_appbar_calendar"))
        return Kind::Calendar;
    if (name == QLatin1String("ic_appbar_stat"))
        return Kind::Stat;
    if (name == QLatin1String("ic_appbar_drawer"))
        return Kind::Drawer;
    return Kind::None;
}

QPixmap KitIcon::assetPixmap(const QString& assetPath, const QColor& color, int size)
{
    const QString key =
        QStringLiteral("zv_kit_asset_%1_%2_%3").arg(quint64(color.rgba64()), 0, 16).arg(size).arg(assetPath);
    QPixmap tinted;
    if (QPixmapCache::find(key, &tinted))
        return tinted;
    const QPixmap found(QStringLiteral(":/") + assetPath);
    if (!found.isNull()) {
        tinted = found.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        {
            QPainter p(&tinted);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(tinted.rect(), color);
        }
        QPixmapCache::insert(key, tinted);
        return tinted;
    }
    const Kind kind = fromAsset(assetPath);
    return kind == Kind::None ? QPixmap() : pixmap(kind, color, size);
}

} // namespace zv
