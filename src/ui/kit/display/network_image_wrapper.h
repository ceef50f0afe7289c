#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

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
    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_image;
};

} // namespace zv
