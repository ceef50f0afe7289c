/*
 * Shows one image item as a rounded thumbnail with a spinner for a pending upload and a mark that
 * removes it. rebuild chooses the content from the item: a local path is decoded on the spot, a
 * URL goes to loadNetworkImage, and anything else shows the error text. refreshState runs it again
 * when the status changes. Each run raises m_builds, by which a network answer that belongs to an
 * earlier run is recognised and dropped. paintEvent draws from the stored content and picture and
 * loads nothing itself.
 */
#include "ui/image/image_item_widget.h"

#include "core/responsive.h"
#include "model/bill.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <cmath>
#include <QDebug>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

namespace zv {

namespace {

/// The white round mark with a cross that removes a thumbnail.
class RemoveMark final : public QAbstractButton
{
public:
    explicit RemoveMark(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(ImageItemWidget::kRemoveSize, ImageItemWidget::kRemoveSize);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("remove"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawEllipse(box);
        QPen pen(QColor(0, 0, 0, 160), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF c = box.center();
        // Each arm reaches a fifth of the disc's width from the centre, so the cross spans two
        // fifths of it.
        const double d = box.width() * 0.2;
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
    }
};

/// The picture decoded so that it covers a square of `width` pixels.
QImage decodeCover(const QString& path, int width)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so photos taken with a turned camera appear
    // upright.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && width > 0 && (size.width() > width || size.height() > width)) {
        // The shorter side is brought to the width, so the square stays covered: 4000 by 3000 at
        // width 300 gives 0.1 and decodes to 400 by 300. For 1000 by 200 the scale is 1.5, and the
        // picture is read at its own size rather than enlarged.
        const double scale = double(width) / std::min(size.width(), size.height());
        if (scale < 1)
            reader.setScaledSize(
                QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))));
    }
    return reader.read();
}

void paintCover(QPainter& p, const QImage& image, const QRectF& box)
{
    if (image.isNull())
        return;
    // The picture fills the box and overhangs on one axis: 400 by 300 in a box of 100 by 100
    // becomes about 133 by 100, with some 17 beyond each side. The caller's clip cuts that off.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    p.drawImage(target, image);
}

} // namespace

// The initialiser of m_status reads m_params, so the class has to declare m_params before
// m_status.
ImageItemWidget::ImageItemWidget(Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params)), m_status(m_params.item ? m_params.item->status : 0)
{
    setObjectName(QStringLiteral("imageItem"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (m_params.width > 0 && m_params.height > 0)
        setFixedSize(qRound(m_params.width), qRound(m_params.height));
    setCursor(Qt::PointingHandCursor);

    m_error = new PlainLabel(QStringLiteral("Error"), this);
    m_error->setObjectName(QStringLiteral("imageError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_spinner = new ActivityIndicator(kSpinnerSize, Qt::white, this);
    m_spinner->setStrokeWidth(2);
    m_remove = new RemoveMark(this);
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_params.onRemove)
            m_params.onRemove(m_params.item);
    });
    // Runs last because it sets the visibility of the error label and the spinner, which must
    // exist by then.
    rebuild();
}

QSize ImageItemWidget::sizeHint() const
{
    if (m_params.width > 0 && m_params.height > 0)
        return {qRound(m_params.width), qRound(m_params.height)};
    return {120, 120};
}

// Progress alone does not rebuild: the percentage is ignored, and a repeated status returns early.
void ImageItemWidget::refreshState(int status, double percent)
{
    Q_UNUSED(percent)
    if (status == m_status)
        return;
    m_status = status;
    rebuild();
}

bool ImageItemWidget::showsSpinner() const
{
    // Asks for the spinner's own flag, because isVisible would also be false while a parent is not
    // shown.
    return !m_spinner->isHidden();
}

int ImageItemWidget::decodeWidth() const
{
    const int logical = m_params.width > 0 ? qRound(m_params.width) : width();
    const QWindow* handle = window() ? window()->windowHandle() : nullptr;
    // Rounded up so that the picture is not a pixel short: 75 at a ratio of 1.5 is 112.5 and gives
    // 113. The window handle can be null before the native window exists.
    return int(std::ceil(logical * Responsive::devicePixelRatio(handle)));
}

void ImageItemWidget::rebuild()
{
    ++m_builds;
    const FileItem* item = m_params.item.get();
    if (item && !item->path.isEmpty()) {
        // A rebuild for a new status keeps the decoded picture. A file that could not be decoded
        // is tried again each time.
        if (m_loadedPath != item->path || m_picture.isNull()) {
            m_picture = decodeCover(item->path, decodeWidth());
            m_loadedPath = item->path;
        }
        m_content = m_picture.isNull() ? Content::Placeholder : Content::LocalFile;
    } else if (item && item->isUrl()) {
        m_content = Content::NetworkImage;
        // A file key wins over the item's URL. If no address comes out of the key, the empty
        // string makes loadNetworkImage mark the load as failed.
        const QString url = !item->fileKey.isEmpty()
                                ? Bill::getImageUrls(item->fileKey, false).value_or(QString())
                                : item->url;
        // Both are reset before the call, since loadNetworkImage may set either of them before it
        // returns.
        m_picture = {};
        m_networkFailed = false;
        loadNetworkImage(url);
    } else {
        m_content = Content::Error;
        m_picture = {};
    }
    m_error->setVisible(m_content == Content::Error);
    // The status compared is the widget's own copy, which refreshState updates, not the item's
    // field.
    const bool waiting = item && !item->isUrl() &&
                         (m_status == FileItem::STATUS_NONE || m_status == FileItem::STATUS_UPLOADING);
    m_spinner->setVisible(waiting);
    update();
}

void ImageItemWidget::loadNetworkImage(const QString& url)
{
    if (url.isEmpty()) {
        m_networkFailed = true;
        return;
    }
    const int width = decodeWidth();
    // A picture already in memory is set right away, so the cell does not pass through the empty
    // grey state.
    if (auto cached = NetworkImageCache::instance().memoryImage(url, width)) {
        m_picture = *cached;
        return;
    }
    QPointer<ImageItemWidget> self(this);
    const int build = m_builds;
    // The values are parameters, not captures: the coroutine's frame keeps copies of its
    // parameters, while the lambda object is gone once this method returns and the load may still
    // be waiting.
    auto task = [](QPointer<ImageItemWidget> self, QString url, int width, int build) -> QCoro::Task<void> {
        const ImageResult result = co_await NetworkImageCache::instance().getImage(url, width);
        // During the wait the widget may have been destroyed or rebuilt, and the answer then no
        // longer belongs to what it shows. The pointer has to be tested first, as the other checks
        // read through it.
        if (!self || self->m_builds != build || self->m_content != Content::NetworkImage)
            co_return;
        if (!result.isSuccess()) {
            qDebug().noquote() << "image thumbnail: cannot load" << url << result.error;
            self->m_networkFailed = true;
            self->update();
            co_return;
        }
        self->m_picture = result.image;
        self->update();
    };
    startTask(task(self, url, width, build));
}

// The children have no layout, so each resize places them by hand: the label over the whole cell,
// the mark 2 in from the top right corner, the spinner in the middle.
void ImageItemWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_error->setGeometry(rect());
    m_remove->move(width() - m_remove->width() - 2, 2);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void ImageItemWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_params.corner, m_params.corner);
    // Rounds the corners of everything painted below and cuts the overhang of paintCover. The
    // child widgets paint separately and are not clipped by it.
    p.setClipPath(clip);
    const ThemeData& theme = ThemeHelper::currentTheme();
    switch (m_content) {
    case Content::LocalFile:
        paintCover(p, m_picture, QRectF(rect()));
        break;
    case Content::NetworkImage:
        p.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
        // While the load is running only the grey ground shows; the broken image mark needs a
        // failed load.
        if (m_picture.isNull() && m_networkFailed) {
            // The mark takes 40 percent of the shorter side, but at least 12: a cell of 100 by 80
            // gives 32.
            const int glyph = std::max(12, int(std::min(width(), height()) * 0.4));
            const QRect centre(rect().center() - QPoint(glyph / 2, glyph / 2), QSize(glyph, glyph));
            p.drawPixmap(centre, KitIcon::pixmap(KitIcon::Kind::BrokenImage, QColor(0x99, 0x99, 0x99), glyph,
                                                 devicePixelRatioF()));
        }
        paintCover(p, m_picture, QRectF(rect()));
        break;
    case Content::Placeholder: {
        p.fillRect(rect(), QColor(0xDD, 0xDD, 0xDD));
        // A picture frame with a hill, so the cell reads as "an image".
        const QRectF frame =
            QRectF(rect()).adjusted(width() * 0.3, height() * 0.32, -width() * 0.3, -height() * 0.32);
        QPen pen(QColor(0x99, 0x99, 0x99), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 3, 3);
        QPainterPath hill;
        hill.moveTo(frame.left() + 3, frame.bottom() - 3);
        hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
        hill.lineTo(frame.right() - 3, frame.bottom() - 3);
        p.drawPath(hill);
        break;
    }
    // Only the background is painted here; the text is the m_error label, which rebuild makes
    // visible.
    case Content::Error:
        p.fillRect(rect(), theme.cardColor);
        break;
    }
}

void ImageItemWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes this widget receive the matching release; an ignored press would
    // go on to the parent.
    event->accept();
}

void ImageItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release outside the cell does not count as a tap. The remove mark is a child button that
    // takes its own left clicks, so removing an item does not also tap it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_params.onTap)
        m_params.onTap(m_params.item);
}

} // namespace zv
