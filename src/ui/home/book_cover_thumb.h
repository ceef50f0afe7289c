#pragma once

#include <QImage>
#include <QWidget>

namespace zv {

/// A book's cover as a small rounded square: light grey for a plain cover
/// ("-" or "--"), else the cover image from the network image cache,
/// decoded at the square's width in device pixels and cropped to fill it.
/// A cover missing from the cache is downloaded once the thumb has painted.
class BookCoverThumb final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookCoverThumb)

public:
    static constexpr int kSize = 28;
    static constexpr int kCorner = 6;
    static constexpr QRgb kPlainColor = 0xFFE0E0E0;

    /// `cover` is what `Book::getCover` gives; `plain` what `Book::isPureCover` says.
    BookCoverThumb(const QString& cover, bool plain, QWidget* parent = nullptr);

    bool isPlain() const { return m_plain; }
    QString cover() const { return m_cover; }
    /// 28 × the device pixel ratio, rounded down.
    int decodeWidth() const;
    bool isLoaded() const { return !m_image.isNull(); }
    /// Whether a download waits for the thumb's first paint.
    bool isDownloadPending() const { return m_downloadPending; }

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QString m_cover;
    bool m_plain;
    QImage m_image;
    bool m_painted = false;
    bool m_downloadPending = false;
};

} // namespace zv
