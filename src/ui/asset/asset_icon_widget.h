#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>

class QSvgRenderer;

namespace zv {

class NetworkImageWrapper;

/// The icon of an asset in a 28 by 28 box: a local picture of the
/// application when a path is given ("….svg" drawn as a vector picture,
/// anything else as a bitmap), else the network picture of the icon address
/// through the image cache, else a picture glyph on a tinted circle (also
/// for a local picture that cannot be read). Pictures are fitted inside the box.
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
    ~AssetIconWidget() override;

    Source source() const { return m_source; }
    /// The box showing the network picture; none for the other sources.
    NetworkImageWrapper* networkImage() const { return m_network; }
    /// Whether a local picture could be read.
    bool hasLocalPicture() const;

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source m_source = Source::None;
    std::unique_ptr<QSvgRenderer> m_svg;
    QPixmap m_bitmap;
    NetworkImageWrapper* m_network = nullptr;
};

} // namespace zv
