#pragma once

#include "ui/kit/kit_icon.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace zv {

/// A box of a fixed size filled by the picture of an address, covering it
/// (scaled to the larger ratio, centred, cut at the box):
/// - an address beginning with "assets/" is the application's own vector
///   picture, read from the resources (also when it ends in ".svg");
/// - another address ending in ".svg" is a vector picture on the network;
/// - any other address is an image on the network.
/// Network pictures come through NetworkImageCache, so boxes showing one
/// address share one download. Until a picture arrives, or when it cannot
/// be had, the box stays empty.
class NetworkImageWrapper final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkImageWrapper)

public:
    enum class Kind
    {
        Asset,
        NetworkSvg,
        NetworkImage,
    };

    NetworkImageWrapper(const QString& url, int width, int height, QWidget* parent = nullptr);
    ~NetworkImageWrapper() override;

    static Kind kindOf(const QString& url);

    QString url() const { return m_url; }
    Kind kind() const { return m_kind; }
    /// Whether the picture is there to be drawn.
    bool isLoaded() const;

    /// The subject glyph shown while the picture is not there, drawn in
    /// `tint` (the hint colour when invalid) on a box of the tint at 12 %.
    void setFallbackIcon(KitIcon::Kind kind, const QColor& tint = {});
    /// A letter (the first of `name`) on a disc of `color` shown while the
    /// picture is not there; a name without a letter keeps the glyph.
    void setFallbackBadge(const QString& name, const QColor& color);
    KitIcon::Kind fallbackIcon() const { return m_fallbackIcon; }
    QString fallbackLetter() const { return m_fallbackLetter; }

    /// The letter a badge shows for a name: its first letter or digit, in
    /// capitals; empty when it has none.
    static QString badgeLetter(const QString& name);
    /// Paints the fallback of a subject glyph or a badge letter into `box`
    /// (shared with the other icon boxes of the kit).
    static void paintFallback(QPainter& painter, const QRectF& box, qreal dpr, KitIcon::Kind kind,
                              const QColor& tint, const QString& letter, const QColor& badge, bool round);

    QSize sizeHint() const override { return size(); }

Q_SIGNALS:
    /// The picture arrived (never for an asset, which is there at once).
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QString m_url;
    Kind m_kind;
    KitIcon::Kind m_fallbackIcon = KitIcon::Kind::Picture;
    QColor m_fallbackTint;
    QString m_fallbackLetter;
    QColor m_badgeColor;
    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_image;
};

} // namespace zv
