#pragma once

#include "ui/kit/kit_icon.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace zv {

class Asset;
class NetworkImageWrapper;

/// The icon of an asset in a 28 by 28 box: a local picture of the
/// application when a path is given ("….svg" drawn as a vector picture,
/// anything else as a bitmap), else the network picture of the icon address
/// through the image cache, else the fallback on a tinted circle (also for a
/// local picture that cannot be read): the glyph of the asset's kind when the
/// caller names it (`setKind`), a bank's letter in its colour, or a plain
/// picture glyph. Pictures are fitted inside the box.
class AssetIconWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetIconWidget)

public:
    static constexpr int kSize = 28;

    enum class Source
    {
        None,
        LocalSvg,
        LocalBitmap,
        Network,
    };

    explicit AssetIconWidget(const QString& iconUrl, const QString& localPath = QString(),
                             QWidget* parent = nullptr);
    /// The icon of an account: its picture, else the glyph of its kind in its colour.
    static AssetIconWidget* forAsset(const Asset& asset, QWidget* parent = nullptr);
    ~AssetIconWidget() override;

    Source source() const { return m_source; }
    /// The box showing the network picture; none for the other sources.
    NetworkImageWrapper* networkImage() const { return m_network; }
    /// Whether a local picture could be read.
    bool hasLocalPicture() const;

    /// The fallback glyph of an asset kind (`Asset::type`, `Asset::stype`),
    /// drawn in `color` when valid (an asset's or a kind's own colour).
    void setKind(int type, int stype, const QColor& color = {});
    /// The fallback of a bank: its initial on a disc of its colour.
    void setBank(const QString& name, const QColor& color);
    KitIcon::Kind fallbackIcon() const { return m_fallbackIcon; }
    /// The glyph that stands for an asset kind.
    static KitIcon::Kind iconOfKind(int type, int stype);
    /// A colour code of the server ("#1E88E5", "1E88E5"); invalid when it is none.
    static QColor colorOf(const std::optional<QString>& code);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source m_source = Source::None;
    std::unique_ptr<QSvgRenderer> m_svg;
    QPixmap m_bitmap;
    NetworkImageWrapper* m_network = nullptr;
    KitIcon::Kind m_fallbackIcon = KitIcon::Kind::Picture;
    QColor m_fallbackTint;
    QString m_bankName;
    QColor m_bankColor;
};

} // namespace zv
