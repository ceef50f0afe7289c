/*
 * Shows one row of a title, right-aligned amounts and an arrow over a card background that the
 * widget paints itself. The summary text is put together once, in the constructor, from the two
 * totals; nothing here updates it later, so new totals take a new widget or a change through the
 * label.
 */
#include "ui/home/frames/bao_xiao_entry_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/namedpages/named_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

namespace {

QString money(double value)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return formatMoney(value, options);
}

} // namespace

BaoXiaoEntryWidget::BaoXiaoEntryWidget(double totalBaoXiao, double notBaoXiao, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BaoXiaoEntryWidget"));
    setCursor(Qt::PointingHandCursor);
    // A row of a list: the list gives the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The top margin includes the strip that paintEvent leaves free above the card: 12 + 14 = 26
    // above the text against 14 below keeps the content centred on the card. Both places must use
    // kTopMargin alike.
    row->setContentsMargins(12, kTopMargin + 14, 8, 14);
    row->setSpacing(4);
    auto* title = new QLabel(S::baoxiao_title_month(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(title);
    // The amounts in the smaller body size keep the row on one phone-wide
    // line; wider amounts shrink, then wrap, and are never cut.
    m_summary = new AmountLabel(summaryText(totalBaoXiao, notBaoXiao), this);
    QFont small = m_summary->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_summary->setFont(small);
    m_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_summary, 1);
    row->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, this));
}

QString BaoXiaoEntryWidget::summaryText(double totalBaoXiao, double notBaoXiao)
{
    // Only a rest above 0 is named with its amount; 0 or less reads as done. Totals of 100 and 30
    // give the open label with 30, then the total label with 100.
    const QString state = notBaoXiao > 0 ? S::baoxiao_not_short() + QLatin1Char(':') + money(notBaoXiao)
                                         : S::baoxiao_has_done();
    return state + QLatin1Char(' ') + S::total() + QLatin1Char(':') + money(totalBaoXiao);
}

void BaoXiaoEntryWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that took the press also gets the release when the pointer has left it, so a drag
    // off the row opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        NamedPages::open(this, PageNames::kBxManage, {{QStringLiteral("type"), 0}});
}

void BaoXiaoEntryWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, kTopMargin, 0, 0));
}

} // namespace zv
