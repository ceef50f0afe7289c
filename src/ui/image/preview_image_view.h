#pragma once

#include "core/image_load_log.h"
#include "net/upload/file_item.h"

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>

class QLabel;

namespace zv {

class ActivityIndicator;

/// One image of the preview viewer, scaled to fit whole: the local file, else
/// the stored image through the network-image cache (a spinner while it
/// loads, its progress written to a fresh load log), else the text "NONE".
/// An image that cannot be loaded shows "Load Error!" and, when the download
/// failed, its message. The viewer drives the zoom (1 to 4 times) and the pan.
class PreviewImageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewImageView)

public:
    enum class State
    {
        Local,
        Loading,
        Loaded,
        Failed,
        None,
    };

    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 4.0;
    static constexpr int kSpinnerSize = 32;

    explicit PreviewImageView(FileItemPtr item, QWidget* parent = nullptr);

    const FileItemPtr& item() const { return m_item; }
    State state() const { return m_state; }
    /// The load log of a stored image; null for a local image or none.
    std::shared_ptr<const ImageLoadLog> loadLog() const { return m_log; }
    QImage image() const { return m_image; }
    QLabel* messageLabel() const { return m_message; }

    double scale() const { return m_scale; }
    /// Sets the zoom, kept within 1 to 4; back at 1 the pan is reset.
    void setScale(double scale);
    /// Moves the zoomed image, kept so that it still covers what it can.
    void panBy(const QPointF& delta);
    QPointF offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    QRectF fittedRect() const;
    void clampOffset();

    FileItemPtr m_item;
    State m_state = State::None;
    QImage m_image;
    std::shared_ptr<ImageLoadLog> m_log;
    ActivityIndicator* m_spinner = nullptr;
    QLabel* m_message = nullptr;
    double m_scale = 1.0;
    QPointF m_offset;
};

} // namespace zv
