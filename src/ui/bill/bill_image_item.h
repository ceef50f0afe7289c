#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// A square thumbnail of a bill's picture: the small variant of the image,
/// decoded at the shown size times the device pixel ratio, through the
/// network image cache. Names that do not give an http or https address
/// show the empty placeholder.
class BillImageItem final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillImageItem)

public:
    BillImageItem(const QString& imageName, double size, double radius, int index, double marginRight = 2,
                  std::function<void(int)> onTap = {}, QWidget* parent = nullptr);

    /// The address loaded, none for a name that gives no fetchable address.
    const std::optional<QString>& url() const { return m_url; }
    int decodeSize() const { return m_decode; }
    bool isLoaded() const { return !m_image.isNull(); }

    /// Where a thumbnail of the name loads from: the small image address when it is http or https.
    static std::optional<QString> thumbUrl(const QString& imageName);
    /// Loads the image decoded `decode` pixels wide and hands it to `done`
    /// while `receiver` lives; at once when it is in memory.
    static void load(QObject* receiver, const QString& url, int decode, std::function<void(const QImage&)> done);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QString> m_url;
    int m_size;
    double m_radius;
    int m_index;
    int m_marginRight;
    int m_decode;
    std::function<void(int)> m_onTap;
    QImage m_image;
};

} // namespace zv
