/*
 * Lays out one timeline entry: the left margin is kept free for the marker, which paintEvent()
 * draws by hand, and the card, if the sheet has rows, fills the rest. The disc sits at half the
 * entry's height, so it follows the card as that grows.
 */
#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_style1.h"

#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_content.h"
#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>

namespace zv {

BalanceSheetWidgetStyle1::BalanceSheetWidgetStyle1(const BalanceSheet& sheet, bool hasNext, bool first,
                                                   QWidget* parent)
    : QWidget(parent), m_month(monthText(sheet.timeInSec)), m_hasNext(hasNext), m_first(first)
{
    setObjectName(QStringLiteral("BalanceSheetWidgetStyle1"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMarker, 0, 0, 0);
    row->setSpacing(0);
    if (sheet.isSet()) {
        m_content = new BalanceSheetWidgetContent(sheet, first, this);
        row->addWidget(m_content, 1);
    } else {
        row->addStretch(1);
    }
}

// The month is taken in local time and padded to two digits: March gives "03", December "12".
QString BalanceSheetWidgetStyle1::monthText(qint64 timeInSec)
{
    return QStringLiteral("%1").arg(QDateTime::fromSecsSinceEpoch(timeInSec).date().month(), 2, 10,
                                    QLatin1Char('0'));
}

// An entry without a card has no height of its own; the floor of 32 + 16 = 48 leaves 8 above and
// below the disc.
QSize BalanceSheetWidgetStyle1::sizeHint() const
{
    const QSize inner = QWidget::sizeHint();
    return {inner.width(), std::max(inner.height(), kMarker + 16)};
}

void BalanceSheetWidgetStyle1::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = kMarker / 2.0;
    const double cy = height() / 2.0;
    QPen line(withOpacity(theme.hintColor, 0.1), kLineWidth);
    // Qt's default square cap would push the line past its end points, into the disc and over the
    // entry's edge.
    line.setCapStyle(Qt::FlatCap);
    p.setPen(line);
    // At a height of 100 the centre is 50, so the upper piece runs from 0 to 34 and the lower one
    // from 66 to 100.
    if (!m_first)
        p.drawLine(QPointF(cx, 0), QPointF(cx, cy - kMarker / 2.0));
    if (m_hasNext)
        p.drawLine(QPointF(cx, cy + kMarker / 2.0), QPointF(cx, height()));
    p.setPen(Qt::NoPen);
    p.setBrush(theme.scheme.secondary);
    p.drawEllipse(QRectF(0, cy - kMarker / 2.0, kMarker, kMarker));
    QFont f = FontConfigs::font(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(theme.scheme.onSecondary);
    p.drawText(QRectF(0, cy - kMarker / 2.0, kMarker, kMarker), Qt::AlignCenter, m_month);
}

} // namespace zv
