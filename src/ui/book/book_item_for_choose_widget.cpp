/*
 * Paints one book as a selectable row and reports the user's choice of it. The constructor calls
 * loadCover() for books with an image cover: a picture in memory is ready for the first paint, a
 * fetched one is stored later and asks for a repaint. Taps and keys both end in choose(), which
 * passes the book to the callback and leaves m_selected as it is. paintEvent() draws cover, mark
 * and texts directly from the members, without child widgets.
 */
#include "ui/book/book_item_for_choose_widget.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/book/default_book_cover.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace zv {

BookItemForChooseWidget::BookItemForChooseWidget(Book book, bool selected, bool single,
                                                 std::function<void(const Book&)> onChoose, QWidget* parent)
    : TapCard(parent), m_book(std::move(book)), m_selected(selected), m_single(single),
      m_onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("BookItemForChooseWidget"));
    // Lets the row take focus by Tab and by click, which keyPressEvent() and the focus frame rely
    // on.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_book.name.value_or(QString()));
    setOnTap([this] { choose(); });
    if (!m_book.isPureCover())
        loadCover();
}

// Joins the hidden label and the member count, with a comma only when both are there. A visible
// book with one member gives an empty text, and the name is then centred alone.
QString BookItemForChooseWidget::subtitleOf(const Book& book)
{
    QString text = book.visible != 1 ? S::common_hidden() : QString();
    if (book.membercount > 1) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QString::number(book.membercount) + S::common_money_space() + S::book_member_count();
    }
    return text;
}

QSize BookItemForChooseWidget::sizeHint() const
{
    return QSize(320, kHeight);
}

void BookItemForChooseWidget::choose()
{
    // The single choice's selected row stays as it is.
    if (m_single && m_selected)
        return;
    // Callback and book are copied to locals, so the callback may rebuild the list and delete this
    // row while it runs. In multiple choice a selected row reports too, which lets the receiver
    // unselect it.
    if (const auto onChoose = m_onChoose) {
        const Book book = m_book;
        onChoose(book);
    }
}

void BookItemForChooseWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        choose();
        return;
    }
    TapCard::keyPressEvent(event);
}

void BookItemForChooseWidget::loadCover()
{
    const QString url = m_book.getCover();
    // The width is in device pixels, so the cover stays sharp on scaled screens. The memory lookup
    // and the fetch use the same value.
    const int width = int(std::floor(kCoverWidth * Responsive::devicePixelRatio(devicePixelRatioF())));
    if (std::optional<QImage> kept = NetworkImageCache::instance().memoryImage(url, width)) {
        m_image = *kept;
        return;
    }
    // The lambda captures nothing and takes parameters instead: a coroutine keeps its parameters
    // in its own frame, while captures would die with the temporary lambda at the first
    // suspension.
    startTask([](QPointer<BookItemForChooseWidget> self, QString url, int width) -> QCoro::Task<void> {
        const ImageResult image = co_await NetworkImageCache::instance().getImage(url, width);
        // The row may have been deleted during the wait. After a failed load m_image stays null
        // and the default cover remains.
        if (!self || !image.isSuccess())
            co_return;
        self->m_image = image.image;
        self->update();
    }(QPointer(this), url, width));
}

void BookItemForChooseWidget::paintEvent(QPaintEvent* event)
{
    TapCard::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QRectF cover(16, (height() - kCoverHeight) / 2.0, kCoverWidth, kCoverHeight);
    QPainterPath shape;
    shape.addRoundedRect(cover, 4, 4);
    if (m_book.isPureCover()) {
        p.fillPath(shape, QColor::fromRgba(kPlainColor));
    } else if (m_image.isNull()) {
        p.save();
        p.setClipPath(shape);
        paintDefaultBookCover(p, cover);
        p.restore();
    } else {
        p.save();
        p.setClipPath(shape);
        // Finds the largest part of the image with the cover's proportions and takes it from the
        // middle, so the picture is cropped, not stretched. If the cover were 30 by 40, a 90 by 90
        // image would give a part 67.5 by 90 starting at x 11.25.
        const QSizeF source = cover.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
        p.drawImage(
            cover, m_image,
            QRectF(QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2),
                   source));
        p.restore();
    }
    // The trailing mark.
    const QRectF mark(width() - 16 - 20, (height() - 20) / 2.0, 20, 20);
    const QColor accent = theme.scheme.secondary;
    p.setBrush(Qt::NoBrush);
    if (m_single) {
        p.setPen(QPen(m_selected ? accent : theme.hintColor, 2));
        // The inset of 1 keeps the 2 wide pen inside the 20 square; the dot's inset of 5 leaves it
        // 10 across.
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(mark.adjusted(5, 5, -5, -5));
        }
    } else {
        QPainterPath box;
        box.addRoundedRect(mark.adjusted(1, 1, -1, -1), 3, 3);
        if (m_selected) {
            p.fillPath(box, accent);
            p.setPen(QPen(theme.scheme.onSecondary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            // Within the 20 square the tick runs from (5, 10) down to (9, 14) and up to (15, 6).
            tick.moveTo(mark.left() + 5, mark.center().y());
            tick.lineTo(mark.left() + 9, mark.center().y() + 4);
            tick.lineTo(mark.right() - 5, mark.center().y() - 4);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(theme.hintColor, 2));
            p.drawPath(box);
        }
    }
    // The texts between the cover and the mark.
    const int left = int(cover.right()) + 12;
    // Leaves a gap of 12 on both sides of the texts. In a row 320 wide the mark starts at 284, so
    // the texts end at 272.
    const int textWidth = int(mark.left()) - 12 - left;
    const QString subtitle = subtitleOf(m_book);
    QFont titleFont = font();
    titleFont.setPixelSize(theme.bodyLarge.size);
    const QFontMetrics titleMetrics(titleFont);
    QFont subFont = font();
    subFont.setPixelSize(theme.bodySmall.size);
    const QFontMetrics subMetrics(subFont);
    // Name and subtitle are centred as one block, and the gap of 2 counts only with a subtitle.
    // Heights of 20 and 14 in a row of 64 make 36, so the name starts at 14 and the subtitle at
    // 36.
    const int total = titleMetrics.height() + (subtitle.isEmpty() ? 0 : 2 + subMetrics.height());
    int top = (height() - total) / 2;
    p.setFont(titleFont);
    p.setPen(theme.bodyLarge.color);
    p.drawText(QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_book.name.value_or(QString()), Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        top += titleMetrics.height() + 2;
        p.setFont(subFont);
        p.setPen(theme.hintColor);
        p.drawText(QRect(left, top, textWidth, subMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   subMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
    }
    // Drawn last so that the frame lies over everything else in the row.
    if (hasFocus()) {
        p.setPen(QPen(accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace zv
