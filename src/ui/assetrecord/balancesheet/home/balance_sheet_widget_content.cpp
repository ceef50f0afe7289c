/*
 * Builds a month's card top to bottom in the constructor: net assets, change line, divider, totals
 * and share bar, all inside one tappable surface. Nothing in this class rewrites the texts later,
 * so a changed sheet needs a new card. The sheet is also kept as a member, because a tap hands it
 * to the detail page long after the constructor's argument may be gone. The real-time badge is the
 * one piece outside the layouts; an event filter on the card keeps it in its corner.
 */
#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_content.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_page.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_change_label_widget.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_realtime_label.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_share_bar.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

// Takes the style from the theme in force at the call, so a later theme change does not reach a
// label already made.
QLabel* cardSmallText(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    applyTextStyle(label, ThemeHelper::currentTheme().bodySmall);
    return label;
}

QLabel* cardBoldMoney(const QString& text, int size, QWidget* parent)
{
    // An amount label: on a narrow card it shrinks rather than running into
    // its neighbour or past the card.
    auto* label = new AmountLabel(text, parent);
    applyTextStyle(label, TextStyle{ThemeHelper::currentTheme().bodyLarge.color, size, QFont::Bold});
    return label;
}

} // namespace

// The sign is asked for at each call, so a card built after a change of the common currency shows
// the new one.
QString BalanceSheetWidgetContent::moneyText(double value)
{
    // Thousands by the user's switch, as every other amount of the app: a
    // page of its own grouping next to plain amounts reads as two formats.
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return formatMoney(value, options);
}

// The labels and the bar read the argument directly, while openDetail() uses the copy in m_sheet.
BalanceSheetWidgetContent::BalanceSheetWidgetContent(const BalanceSheet& sheet, bool first, QWidget* parent)
    : QWidget(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("BalanceSheetWidgetContent"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    // The first card gets 16 above it and the others 8. The right margin is 0, so any gap on that
    // side has to come from the surrounding layout.
    outer->setContentsMargins(16, first ? 16 : 8, 0, 8);
    m_card = new TapSurface(this);
    m_card->setObjectName(QStringLiteral("balanceSheetMonthCard"));
    m_card->setFill(theme.cardColor);
    m_card->setCorners(CornerRadii::all(8));
    m_card->setOnTap([this] { openDetail(); });
    outer->addWidget(m_card);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    column->addWidget(cardSmallText(S::balance_sheet_balance(), m_card));

    const Pair<double, double> diff = sheet.getDiffValue();
    auto* netRow = new QHBoxLayout;
    netRow->setSpacing(12);
    m_net = cardBoldMoney(moneyText(sheet.getTotalBalance()), 22, m_card);
    m_net->setObjectName(QStringLiteral("netAssets"));
    netRow->addWidget(m_net);
    // The two halves of the difference are used apart: `second` decides whether there is a badge
    // and its direction, `first` feeds the line below. With a ratio of 0 m_badge stays null, so
    // callers of badge() must check it.
    if (diff.second != 0) {
        m_badge = new BalanceSheetChangeLabelWidget(diff.second, diff.second > 0, m_card);
        netRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    // The stretch takes the spare width, which keeps the badge next to the amount instead of at
    // the card's far edge.
    netRow->addStretch(1);
    column->addLayout(netRow);

    // No change counts as growth, so 0 gets the "add" wording and the growth colour.
    const bool grew = diff.first >= 0;
    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(0);
    // The row has no spacing of its own; the trailing space is what parts the words from the
    // amount.
    m_changeLine = cardSmallText(
        (grew ? S::balance_sheet_add_by() : S::balance_sheet_reduce_by()) + QLatin1Char(' '), m_card);
    m_changeLine->setObjectName(QStringLiteral("changeLine"));
    // The words give way on a phone (they wrap); the amount beside them stays whole.
    m_changeLine->setWordWrap(true);
    changeRow->addWidget(m_changeLine);
    // The sign is already told by the words, so only the size is shown: a difference of -120 gives
    // the "reduce" wording and 120.
    m_changeAmount = new PlainLabel(moneyText(std::abs(diff.first)), m_card);
    m_changeAmount->setObjectName(QStringLiteral("changeAmount"));
    applyTextStyle(m_changeAmount, TextStyle{BalanceSheetChangeLabelWidget::changeColor(grew),
                                             theme.bodySmall.size, QFont::Normal});
    // When the words wrap to several lines, the amount lines up with the bottom one.
    changeRow->addWidget(m_changeAmount, 0, Qt::AlignBottom);
    changeRow->addStretch(1);
    column->addLayout(changeRow);

    // The spacer adds to the column's spacing of 4, which makes the gap to the divider 12; the one
    // after the divider does the same.
    column->addSpacing(8);
    auto* line = new QFrame(m_card);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(theme.dividerColor.name(QColor::HexArgb)));
    column->addWidget(line);
    column->addSpacing(8);

    auto* totals = new QHBoxLayout;
    // The two totals never run into each other: on a narrow card they
    // shrink (amount labels) before the gap between them does.
    totals->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(cardSmallText(S::balance_sheet_asset(), m_card));
    m_asset = cardBoldMoney(moneyText(sheet.assetTotal()), 18, m_card);
    m_asset->setObjectName(QStringLiteral("assetTotal"));
    left->addWidget(m_asset);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    auto* liabilityTitle = cardSmallText(S::balance_sheet_liability(), m_card);
    liabilityTitle->setAlignment(Qt::AlignRight);
    right->addWidget(liabilityTitle);
    m_liability = cardBoldMoney(moneyText(sheet.liabilityTotal()), 18, m_card);
    m_liability->setObjectName(QStringLiteral("liabilityTotal"));
    m_liability->setAlignment(Qt::AlignRight);
    right->addWidget(m_liability);
    totals->addLayout(left);
    totals->addStretch(1);
    totals->addLayout(right);
    column->addLayout(totals);

    column->addSpacing(8);
    m_bar = new BalanceSheetShareBar(sheet.getPercent(), m_card);
    column->addWidget(m_bar);

    // The month is compared once, here. A card still open when the month turns keeps its badge
    // until it is rebuilt.
    if (isSameMonth(sheet.timeInSec, Clock::instance().nowSec())) {
        m_realtime = new BalanceSheetRealTimeLabel(m_card);
        // The badge shares the card as parent with the labels and the bar, so it is raised above
        // them.
        m_realtime->raise();
        // The card has no final size yet. Its resize events, which the filter sees, are what place
        // the badge.
        m_card->installEventFilter(this);
    }
}

void BalanceSheetWidgetContent::openDetail()
{
    BalanceSheetDetailPage::start(this, m_sheet);
}

// Only watches: the result comes from the base class, which does not swallow the event, so the
// card still handles its own resize.
bool BalanceSheetWidgetContent::eventFilter(QObject* watched, QEvent* event)
{
    // The badge lies over the card's top-right corner, outside its layout.
    if (watched == m_card && event->type() == QEvent::Resize)
        placeRealtime();
    return QWidget::eventFilter(watched, event);
}

// Does nothing on a card without the badge. Otherwise the badge takes its preferred size first,
// since the position depends on its width: a card 300 wide and a badge 80 wide give x = 220, flush
// with the right edge.
void BalanceSheetWidgetContent::placeRealtime()
{
    if (!m_realtime)
        return;
    m_realtime->adjustSize();
    m_realtime->move(m_card->width() - m_realtime->width(), 0);
}

} // namespace zv
