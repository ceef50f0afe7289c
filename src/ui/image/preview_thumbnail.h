#pragma once

#include "net/upload/file_item.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace zv {

/// One square of the preview page's thumbnail strip: on black with corners
/// of 6, the local file scaled to fit whole, else the small form of the
/// stored image covering the square, else nothing. The current image is
/// dimmed (black at alpha 89) and framed in white, 2 wide.
class PreviewThumbnail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewThumbnail)

public:
    static constexpr int kCorner = 6;
    static constexpr int kDimAlpha = 89;
    static constexpr int kFrameWidth = 2;

    PreviewThumbnail(FileItemPtr item, int size, bool current, std::function<void()> onTap,
                     QWidget* parent = nullptr);

    bool isCurrent() const { return m_current; }
    const FileItemPtr& item() const { return m_item; }
    /// The address drawn for a stored image; empty otherwise.
    QString imageUrl() const { return m_url; }
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FileItemPtr m_item;
    bool m_current;
    bool m_cover = false;
    std::function<void()> m_onTap;
    QString m_url;
    QImage m_picture;
};

} // namespace zv
