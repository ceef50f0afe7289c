#include "ui/baoxiao/baoxiao_list_delegate.h"

#include "ui/baoxiao/baoxiao_list_model.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

QFont pixelFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

void paintCheck(QPainter& p, const QRectF& box, bool checked)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    p.setPen(QPen(checked ? theme.scheme.secondary : theme.hintColor, 1.5));
    p.setBrush(checked ? QBrush(theme.scheme.secondary) : QBrush(Qt::transparent));
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    if (checked) {
        p.setPen(QPen(theme.scheme.onSecondary, 2));
        p.setBrush(Qt::NoBrush);
        const QPointF o = box.topLeft();
        const QPointF pts[3] = {o + QPointF(4.5, 9), o + QPointF(8, 12.5), o + QPointF(13.5, 6)};
        p.drawPolyline(pts, 3);
    }
}

} // namespace

BaoxiaoListDelegate::BaoxiaoListDelegate(const BaoxiaoListModel* model, Callbacks callbacks, QWidget* view)
    : QStyledItemDelegate(view), m_model(model), m_callbacks(std::move(callbacks))
{
}

QRect BaoxiaoListDelegate::headerCheckRect(const QRect& row)
{
    return QRect(row.left() + kCardMargin, row.top() + 8, 48, row.height() - 8);
}

QRect BaoxiaoListDelegate::billCheckRect(const QRect& row)
{
    return QRect(row.left(), row.top(), 32 + 18 + 16, row.height());
}

void BaoxiaoListDelegate::paintHeader(QPainter& p, const QRect& rect, const BaoxiaoMonthHeader& h) const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QRect card = rect.adjusted(kCardMargin, 8, -kCardMargin, 0);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(card, 8, 8);
    if (!h.collapsed)
        path.addRect(card.adjusted(0, card.height() / 2, 0, 0)); // square bottom: the bills continue the card
    p.fillPath(path, theme.cardColor);
    if (!h.collapsed) {
        p.setPen(QPen(theme.dividerColor, 0.5));
        p.drawLine(card.left() + 16, card.bottom(), card.right() - 16, card.bottom());
    }

    const QRect checkArea = headerCheckRect(rect);
    paintCheck(p, QRectF(card.left() + 16, card.center().y() - 9, 18, 18), h.selected);

    // Chevron: right while collapsed, down while open.
    const QPointF c(card.right() - 20, card.center().y());
    p.setPen(QPen(theme.hintColor, 1.5));
    if (h.collapsed) {
        const QPointF pts[3] = {c + QPointF(-2, -5), c + QPointF(3, 0), c + QPointF(-2, 5)};
        p.drawPolyline(pts, 3);
    } else {
        const QPointF pts[3] = {c + QPointF(-5, -2), c + QPointF(0, 3), c + QPointF(5, -2)};
        p.drawPolyline(pts, 3);
    }

    // The amount keeps its whole width; the month texts take what is left.
    const QFont amountFont = pixelFont(15, true);
    const QFont labelFont = pixelFont(12);
    const int amountWidth = std::max(QFontMetrics(amountFont).horizontalAdvance(h.amount),
                                     QFontMetrics(labelFont).horizontalAdvance(h.amountLabel));
    const int right = card.right() - 36;
    const QRect amountRect(right - amountWidth, card.top() + 10, amountWidth, 20);
    const QRect labelRect(right - amountWidth, card.top() + 32, amountWidth, 16);
    p.setFont(amountFont);
    p.setPen(getBillColor(5, theme.isDark()));
    p.drawText(amountRect, Qt::AlignRight | Qt::AlignVCenter, h.amount);
    p.setFont(labelFont);
    p.setPen(theme.hintColor);
    p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, h.amountLabel);

    const int left = checkArea.right() + 1;
    const int textWidth = std::max(0, amountRect.left() - 12 - left);
    const QFont titleFont = pixelFont(15, true);
    p.setFont(titleFont);
    p.setPen(theme.scheme.onSurface);
    p.drawText(QRect(left, card.top() + 10, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(titleFont).elidedText(h.title, Qt::ElideRight, textWidth));
    p.setFont(labelFont);
    p.setPen(theme.hintColor);
    p.drawText(QRect(left, card.top() + 32, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(h.subtitle, Qt::ElideRight, textWidth));
}

void BaoxiaoListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const BaoxiaoMonthHeader* h = m_model->header(index.row())) {
        paintHeader(*painter, option.rect, *h);
    } else if (const BillItemRow* row = m_model->billRow(index.row())) {
        const QRect inner = option.rect.adjusted(kCardMargin, 0, -kCardMargin, 0);
        const bool pressed = (option.state & QStyle::State_Sunken) && row->canClick;
        BillItemPainter::paint(*painter, inner, *row, pressed);
    }
    painter->restore();
}

QSize BaoxiaoListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : 320;
    if (m_model->isFooter(index.row()))
        return {width, BaoxiaoListModel::kFooterHeight};
    if (m_model->header(index.row()))
        return {width, kHeaderHeight};
    if (const BillItemRow* row = m_model->billRow(index.row()))
        return {width, BillItemPainter::height(*row)};
    return {width, 0};
}

bool BaoxiaoListDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(at))
        return false;
    if (const BaoxiaoMonthHeader* h = m_model->header(index.row())) {
        const BaoxiaoMonthHeader copy = *h; // the callbacks may rebuild the rows
        if (headerCheckRect(option.rect).contains(at)) {
            if (m_callbacks.onMonthCheck)
                m_callbacks.onMonthCheck(copy);
        } else if (m_callbacks.onMonthTap) {
            m_callbacks.onMonthTap(copy);
        }
        return true;
    }
    if (const Bill* listed = m_model->billAt(index.row())) {
        const Bill bill = *listed;
        const QRect inner = option.rect.adjusted(kCardMargin, 0, -kCardMargin, 0);
        if (billCheckRect(inner).contains(at)) {
            if (m_callbacks.onBillCheck)
                m_callbacks.onBillCheck(bill);
        } else if (m_callbacks.onBillTap) {
            m_callbacks.onBillTap(bill);
        }
        return true;
    }
    return false;
}

} // namespace zv
