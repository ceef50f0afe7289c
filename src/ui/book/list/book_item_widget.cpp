/*
 * Draws a book as a card and turns clicks and keys into calls of the handlers in its options.
 * Layout is computed on demand from the current size: the small geometry methods build on one
 * another and `paintEvent` combines them, so the name, member count, menu dots and check mark keep
 * out of each other's way. Covers are loaded from `resizeEvent` at the width the card needs, and a
 * repaint follows when one arrives. A mouse release or an activating key ends in `tap`, unless the
 * release hit the menu area.
 */
#include "ui/book/list/book_item_widget.h"

#include "core/responsive.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "net/image/network_image_cache.h"
#include "ui/kit/display/default_cover.h"
#include "ui/kit/display/two_line_text.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// All measures are fractions of the box's height, so the icon scales with it. The second figure is
// drawn fainter to stand behind the first; save and restore keep that opacity from the caller's
// later drawing.
void drawPeople(QPainter& p, const QRectF& box, const QColor& color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const double s = box.height();
    p.drawEllipse(QPointF(box.left() + s * 0.36, box.top() + s * 0.3), s * 0.2, s * 0.2);
    QPainterPath body;
    body.addRoundedRect(QRectF(box.left(), box.top() + s * 0.55, s * 0.72, s * 0.45), s * 0.2, s * 0.2);
    p.drawPath(body);
    p.setOpacity(0.7);
    p.drawEllipse(QPointF(box.left() + s * 0.78, box.top() + s * 0.34), s * 0.16, s * 0.16);
    QPainterPath body2;
    body2.addRoundedRect(QRectF(box.left() + s * 0.5, box.top() + s * 0.6, s * 0.5, s * 0.4), s * 0.16,
                         s * 0.16);
    p.drawPath(body2);
    p.restore();
}

// The tick is one stroke through three points given as fractions of the width, so `box` is
// expected to be square.
void drawCheckCircle(QPainter& p, const QRectF& box, const QColor& color, const QColor& tick)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(box);
    QPen pen(tick, box.width() * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double w = box.width();
    QPainterPath mark;
    mark.moveTo(box.left() + w * 0.28, box.top() + w * 0.52);
    mark.lineTo(box.left() + w * 0.44, box.top() + w * 0.67);
    mark.lineTo(box.left() + w * 0.73, box.top() + w * 0.36);
    p.drawPath(mark);
    p.restore();
}

} // namespace

BookItemWidget::BookItemWidget(Book book, Options options, QWidget* parent)
    : QWidget(parent), m_book(std::move(book)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("BookItemWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(m_book.name.value_or(QString()));
}

// The width in device pixels at which a cover is decoded: a card 180 wide at a factor of 2 asks
// for 360.
int BookItemWidget::decodeWidth() const
{
    return int(std::floor(width() * Responsive::devicePixelRatio(devicePixelRatioF())));
}

// Empty without a menu handler, so the handler's presence also decides whether there is a menu
// area.
QRect BookItemWidget::moreRect() const
{
    if (!m_options.onMore)
        return {};
    return QRect(width() - kMoreSize - 8, 8, kMoreSize, kMoreSize);
}

QRect BookItemWidget::checkRect() const
{
    const int x = width() - kCheckSize - 12;
    const int y = m_options.centerCheck ? (height() - kCheckSize) / 2 : height() - kCheckSize - 12;
    return QRect(x, y, kCheckSize, kCheckSize);
}

// Also colours the member icon, the dots and the check circle. White is for picture covers, where
// the theme's text colour could be lost.
QColor BookItemWidget::textColor() const
{
    return m_book.isPureCover() ? ThemeHelper::currentTheme().bodyLarge.color : QColor(Qt::white);
}

void BookItemWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A card that grew needs a sharper decode; a smaller one keeps its picture.
    if (!m_book.isPureCover() && width() > 0 && decodeWidth() > m_loadedWidth)
        loadCover();
}

void BookItemWidget::loadCover()
{
    const QString url = m_book.getCover();
    const int decode = decodeWidth();
    // Recorded before the picture is there, so another resize to the same width does not ask
    // again, and a slower answer for a smaller width can be recognised.
    m_loadedWidth = decode;
    NetworkImageCache& cache = NetworkImageCache::instance();
    if (std::optional<QImage> kept = cache.memoryImage(url, decode)) {
        m_image = *kept;
        update();
        return;
    }
    // The lambda captures nothing and gets its values as parameters: those live in the coroutine's
    // frame, while captures would go with the temporary lambda at the first suspension.
    startTask([](QPointer<BookItemWidget> self, QString url, int width) -> QCoro::Task<void> {
        const ImageResult image = co_await NetworkImageCache::instance().getImage(url, width);
        // Drops an answer that a larger request has overtaken: if 300 was asked and then 500, the
        // 300 picture is ignored even when it comes last. A failed load leaves what the card
        // shows.
        if (!self || !image.isSuccess() || width < self->m_loadedWidth)
            co_return;
        self->m_image = image.image;
        self->update();
        Q_EMIT self->coverLoaded();
    }(QPointer(this), url, decode));
}

QFont BookItemWidget::nameFont() const
{
    QFont f = font();
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

// Room for the count is taken from the line only where the count really stands there; otherwise
// the name gets the full width.
QStringList BookItemWidget::nameLines() const
{
    const int badge = membersInline() && membersFitBesideName() ? membersWidth() + 8 : 0;
    return nameLinesFor(nameFont(), width() - kPadding - nameRightMargin() - badge);
}

QFont BookItemWidget::membersFont() const
{
    QFont small = font();
    small.setPixelSize(12);
    return small;
}

// 18 is the 14 wide icon and a gap of 4, the same offset at which `paintEvent` starts the number;
// 2 are spare at the end.
int BookItemWidget::membersWidth() const
{
    return 18 + QFontMetrics(membersFont()).horizontalAdvance(QString::number(m_book.membercount)) + 2;
}

// Uses the same gap of 8 as `nameLines`, so a name that passes here is not cut by the room
// reserved for the count. A name 100 wide with a count 27 wide needs 135.
bool BookItemWidget::membersFitBesideName() const
{
    const int advance = QFontMetrics(nameFont()).horizontalAdvance(m_book.name.value_or(QString()));
    return advance + 8 + membersWidth() <= width() - kPadding - nameRightMargin();
}

// Depends on the count and the card's height, not on the name's lines. `nameLines` and `nameTop`
// call this, so using them here would recurse without end.
bool BookItemWidget::membersInline() const
{
    // Below one line of name and one of members with small margins, the count
    // goes after the name on its line (the filter's cells of a tablet width).
    return m_book.membercount >= 2 &&
           height() < 4 + QFontMetrics(nameFont()).height() + kMembersGap + kMembersHeight + 4;
}

// The space kept free at the right of the name: the menu's width when there is one, else the usual
// padding.
int BookItemWidget::nameRightMargin() const
{
    const int right = m_options.onMore ? kMoreSize + 12 : kPadding;
    // A check centred on the card shares the name's line: the name ends before it.
    if (m_options.selected && m_options.centerCheck)
        return std::max(right, width() - checkRect().left() + 4);
    return right;
}

QStringList BookItemWidget::nameLinesFor(const QFont& font, int lineWidth) const
{
    const QString name = m_book.name.value_or(QString());
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(name) <= lineWidth)
        return {name};
    // A long name takes a second line where the card has the height for it
    // (two narrow columns), broken between words, before it is cut. A short
    // card (the statistics filter's cells) centres the block, so the two
    // lines need no padding above them.
    const int members = m_book.membercount >= 2 && !membersInline() ? kMembersGap + kMembersHeight : 0;
    if (height() < 2 * metrics.height() + members + 4)
        return {metrics.elidedText(name, Qt::ElideRight, lineWidth)};
    return twoLineText(name, font, lineWidth);
}

// The block is the name's lines plus the count when that stands below them. It starts at the usual
// padding if at least 4 stay free under it. Otherwise it is centred: 40 in a card of 50 starts at
// 5, and a block taller than the card starts at 0 and runs out at the bottom.
int BookItemWidget::nameTop() const
{
    const int lineHeight = QFontMetrics(nameFont()).height();
    const int membersHeight = m_book.membercount >= 2 && !membersInline() ? kMembersGap + kMembersHeight : 0;
    const int blockHeight = int(nameLines().size()) * lineHeight + membersHeight;
    if (kPadding + blockHeight <= height() - 4)
        return kPadding;
    // A short card (the statistics filter's three-to-one cells) has no room for
    // the block at the usual padding: it is centred.
    return std::max(0, (height() - blockHeight) / 2);
}

// A null rectangle means the count is not drawn, which `paintEvent` tests. That is so for fewer
// than 2 members, and for an inline count that does not fit.
QRect BookItemWidget::membersRect() const
{
    if (m_book.membercount < 2)
        return {};
    const QFontMetrics metrics(nameFont());
    const QStringList lines = nameLines();
    if (membersInline()) {
        // The name is what tells the ledgers apart: where both do not fit on
        // the line, the count gives way.
        if (!membersFitBesideName())
            return {};
        const int left = kPadding + metrics.horizontalAdvance(lines.value(0)) + 8;
        return QRect(left, nameTop() + (metrics.height() - kMembersHeight) / 2, membersWidth(),
                     kMembersHeight);
    }
    const int top = nameTop() + int(lines.size()) * metrics.height() + kMembersGap;
    return QRect(kPadding, top, membersWidth(), kMembersHeight);
}

// Paints from back to front: the cover, the name, the count, the dots, the check mark and last the
// focus ring, so the ring lies over everything.
void BookItemWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius(), cornerRadius());
    if (m_book.isPureCover()) {
        p.fillPath(shape, theme.cardColor);
        p.setPen(QPen(theme.dividerColor, 1));
        p.drawPath(shape);
    } else {
        // A cover still on its way, or one that cannot be had, shows the
        // default cover of our own drawing: never a blank card.
        const QColor overlay = FontConfigs::getImageOverlay(this);
        // The clip to the rounded shape is undone after each cover step, so the text and marks
        // drawn later are not clipped by it.
        p.save();
        p.setClipPath(shape);
        DefaultCover::paint(p, box);
        p.restore();
        if (!m_image.isNull()) {
            p.save();
            p.setClipPath(shape);
            // Picks the largest centred part of the picture with the card's proportions, so it
            // fills the card undistorted. For a card of 200 by 50 and a picture of 400 by 300 that
            // is 400 by 100, starting at (0, 100).
            const QSizeF source = box.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
            const QRectF from(
                QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2),
                source);
            p.drawImage(box, m_image, from);
            // Multiplying by the overlay tints the cover instead of painting over it; the restore
            // below brings back normal drawing for the text.
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.fillRect(box, overlay);
            p.restore();
        }
    }
    const QColor text = textColor();
    const QFont nameFont = this->nameFont();
    p.setFont(nameFont);
    p.setPen(text);
    const QFontMetrics nameMetrics(nameFont);
    const QStringList nameLines = this->nameLines();
    // One line high; it moves down by a line height for each further line.
    QRect nameBox(kPadding, nameTop(), width() - kPadding - nameRightMargin(), nameMetrics.height());
    for (qsizetype i = 0; i < nameLines.size(); ++i) {
        if (i > 0)
            nameBox.translate(0, nameMetrics.height());
        p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, nameLines.at(i));
    }
    if (const QRect members = membersRect(); !members.isNull()) {
        p.setFont(membersFont());
        drawPeople(p, QRectF(members.left(), members.top() + 1, 14, 14), text);
        p.setPen(text);
        p.drawText(members.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(m_book.membercount));
    }
    if (m_options.onMore) {
        // Three dots of radius 2, their centres 6, 12 and 18 below the top of the menu area.
        QColor dots = text;
        dots.setAlphaF(0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(dots);
        const QRectF more(moreRect());
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(more.center().x(), more.top() + 6 + i * 6), 2, 2);
    }
    if (m_options.selected)
        drawCheckCircle(p, QRectF(checkRect()), text,
                        m_book.isPureCover() ? theme.cardColor : QColor(Qt::black));
    if (hasFocus()) {
        // The ring is inset by 1, half its pen width, so the stroke is not cut off at the card's
        // edge.
        p.setPen(QPen(theme.scheme.secondary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), cornerRadius(), cornerRadius());
    }
}

// Unless `allowAnyTap` is set, a book whose `visible` is not 1 is refused with a toast, and a tap
// on the current book does nothing. With it set, both reach the handler.
void BookItemWidget::tap()
{
    if (!m_options.allowAnyTap) {
        if (m_book.visible != 1) {
            toast(S::book_hide_can_not_select());
            return;
        }
        if (m_book.bookid == BookManager::instance().getCurrentBookId())
            return;
    }
    // The handler may close the page and delete this card: it gets copies.
    if (const auto onTap = m_options.onTap) {
        const Book book = m_book;
        onTap(book);
    }
}

// Acts on a left release inside the card; other releases go to the base class. The menu area is
// tested first and reaches 8 further on each side than its rectangle, which makes the small dots
// easier to hit. A release there does not also count as a tap.
void BookItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The handlers may rebuild the grid and delete this card: nothing after them.
    if (m_options.onMore && moreRect().adjusted(-8, -8, 8, 8).contains(event->position().toPoint())) {
        const auto onMore = m_options.onMore;
        const Book book = m_book;
        onMore(book);
        return;
    }
    tap();
}

// Enter and Space do what a click on the card does, so hidden and current books are treated the
// same way. Other keys go to the base class.
void BookItemWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The focus ring is part of the card's own painting, so gaining or losing the focus needs a
// repaint.
void BookItemWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void BookItemWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace zv
