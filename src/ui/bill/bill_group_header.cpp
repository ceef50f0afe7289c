#include "ui/bill/bill_group_header.h"

#include "model/billlist/abs_bill_group.h"
#include "model/billlist/bill_group_debt.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

constexpr int kPadH = 16;
constexpr int kPadV = 8;
constexpr int kLine = 20;
constexpr int kHintLine = 18;
constexpr int kHintSize = 12;

QFont titleFont(const BillGroupHeader& h)
{
    QFont f = FontConfigs::font(h.titleSize.value_or(14));
    f.setWeight(QFont::Weight(h.titleWeight.value_or(600)));
    return f;
}

QRect card(const BillGroupHeader& h, const QRect& rect)
{
    return rect.adjusted(0, int(h.topMargin), 0, 0);
}

} // namespace

BillGroupHeader BillGroupHeader::of(const AbsBillGroup& group, bool clickable, double topMargin)
{
    BillGroupHeader h;
    h.title = group.getTitle();
    h.total = dynamic_cast<const BillGroupDebt*>(&group) ? QString() : group.getTotal();
    h.clickable = clickable;
    h.topMargin = topMargin;
    return h;
}

int BillGroupHeaderPainter::height(const BillGroupHeader& header)
{
    return int(header.topMargin) + 2 * kPadV + kLine + (header.hint ? kHintLine : 0);
}

QRect BillGroupHeaderPainter::titleRect(const BillGroupHeader& header, const QRect& rect)
{
    const QRect inner = card(header, rect).adjusted(kPadH, kPadV, -kPadH, -kPadV);
    if (header.hint)
        return QRect(inner.left(), inner.top(), inner.width(), kLine);
    const int natural = QFontMetrics(titleFont(header)).horizontalAdvance(header.title) + 1;
    return QRect(inner.left(), inner.top(), std::min(natural, inner.width()), kLine);
}

QRect BillGroupHeaderPainter::totalRect(const BillGroupHeader& header, const QRect& rect)
{
    if (header.hint)
        return {};
    const QRect inner = card(header, rect).adjusted(kPadH, kPadV, -kPadH, -kPadV);
    const QRect title = titleRect(header, rect);
    const int left = title.right() + 1 + 8;
    return QRect(left, inner.top(), std::max(0, inner.right() + 1 - left), kLine);
}

void BillGroupHeaderPainter::paint(QPainter& p, const QRect& rect, const BillGroupHeader& header, bool pressed)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c(card(header, rect));
    QPainterPath path;
    path.addRoundedRect(c, 8, 8);
    QPainterPath bottom;
    bottom.addRect(c.adjusted(0, c.height() / 2, 0, 0));
    p.fillPath(path.united(bottom), pressed ? theme.cardColor.darker(106) : theme.cardColor);

    const QFont f = titleFont(header);
    p.setFont(f);
    p.setPen(theme.bodyMedium.color);
    const QRect t = titleRect(header, rect);
    p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(header.title, Qt::ElideRight, t.width()));
    if (header.hint) {
        QFont hf = FontConfigs::font(kHintSize);
        p.setFont(hf);
        p.setPen(theme.hintColor);
        const QRect hr(t.left(), t.bottom() + 1, t.width(), kHintLine);
        p.drawText(hr, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(hf).elidedText(*header.hint, Qt::ElideRight, hr.width()));
    } else {
        const QRect tr = totalRect(header, rect);
        p.setFont(f);
        p.setPen(theme.bodyMedium.color);
        p.drawText(tr, Qt::AlignRight | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(header.total.value_or(QString()), Qt::ElideLeft, tr.width()));
    }
    p.restore();
}

} // namespace zv
