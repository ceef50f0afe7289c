/*
 * Works out how much credit a card has left and how near its repayment is, and shows both in an
 * asset row. The static creditBar and getPayDate do the reckoning from the card and touch no
 * widget. The constructor calls each once and turns the results into the bar, the texts and the
 * tags. Those figures stay as built; the colours of the bar and the repayment text follow a theme
 * change.
 */
#include "ui/asset/asset_credit_widget.h"

#include "core/clock.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/asset/asset_hidden_label.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asset_not_in_count_label.h"
#include "ui/asset/asset_shared_limit_label.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/linear_percent_view.h"
#include "ui/kit/option/value_row_layout.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

// Handed to getBillColor for both the bar and the repayment text, so the two warnings share one
// colour.
constexpr int kSpendBillType = 0;

} // namespace

// The fraction is the credit left, not the part spent: a limit of 10,000 with 2,500 available
// gives 0.25. With -300 available the bar is overdrawn, its fraction 1 and the shown amount 0.
AssetCreditWidget::CreditBar AssetCreditWidget::creditBar(const Asset& card)
{
    CreditBar bar;
    if (card.creditInfo) {
        const auto& owner = card.creditInfo->sharedOwner;
        // A card that shares a limit never falls back to its own: an owner without credit info
        // gives -1, which counts as no limit.
        if (owner)
            bar.limit = owner->creditInfo ? owner->creditInfo->limit : -1;
        else
            bar.limit = card.creditInfo->limit;
    }
    // Without a limit the fraction stays 0, so the bar is still drawn but empty.
    if (!bar.hasLimit())
        return bar;
    const double available = card.getAvailable();
    if (available < 0) {
        bar.overdrawn = true;
        bar.fraction = 1;
        bar.available = 0;
        return bar;
    }
    bar.available = available;
    // A limit of 0 is a set limit, so it gets this far and must not be divided by.
    bar.fraction = bar.limit == 0 ? 0 : available / bar.limit;
    return bar;
}

// The checks run in order and the first that fits decides, so a card without debt says so even
// when it has no repayment day.
AssetCreditWidget::PayDate AssetCreditWidget::getPayDate(const Asset& card, const QDate& today)
{
    if (card.getMoneyWithInstalment() >= 0)
        return {S::asset_credit_no_debt(), false};
    const std::optional<CreditInfo>& credit = card.creditInfo;
    // An empty result leaves the repayment label without text, unlike the "not set" text used
    // below.
    if (!credit || !credit->paydate2 || credit->paydate2->isEmpty())
        return {};
    const int payDay = CreditInfo::getPayDateInt(credit->paydate2);
    // This comes before the next date is looked up, so a card already repaid this month shows no
    // countdown.
    if (Asset::isHasPay(payDay, card.lastPayTime, today.year(), today.month()))
        return {S::asset_credit_has_pay(), false};
    const std::optional<QDateTime> next = credit->getNextPayDate();
    if (!next)
        return {S::common_not_set(), false};
    // Whole calendar days, without the time of day. The next date is not derived from `today`, so
    // the difference can be negative, and that case is caught after the switch.
    const qint64 days = today.daysTo(next->date());
    switch (days) {
    case 0:
        return {S::asset_pay_today(), false};
    case 1:
        return {S::asset_pay_tomorrow(), true};
    case 2:
        return {S::asset_pay_day2(), true};
    default:
        break;
    }
    if (days < 0)
        return {S::common_not_set(), false};
    // From 10 May to 14 May the text carries 4 and is not urgent; at 3 days it turns urgent, as at
    // 1 and 2.
    return {S::asset_pay_day_x_prefix() + QString::number(days) + S::asset_pay_day_x_suffix(), days == 3};
}

AssetCreditWidget::AssetCreditWidget(const Asset& asset, Options options, QWidget* parent)
    : AbsAssetWidget(asset, std::move(options), parent)
{
    setObjectName(QStringLiteral("AssetCreditWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    // One sign serves both the balance and the available credit, so the two amounts read in the
    // same currency.
    const QString sign = CurrencyHelper::getAssetSign(&m_asset);
    auto* icon = AssetIconWidget::forAsset(m_asset, this);

    auto* middle = new QWidget(this);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(kGap);
    auto* name = new ElidedLabel(m_asset.name, middle);
    TextStyle nameStyle = theme.bodyMedium;
    nameStyle.size = 16;
    applyTextStyle(name, nameStyle);
    m_name = name;
    top->addWidget(name, 1);
    MoneyFormatOptions moneyOptions;
    moneyOptions.currencySign = sign;
    m_money = new PlainLabel(formatMoney(m_asset.money, moneyOptions), middle);
    m_money->setObjectName(QStringLiteral("AssetMoney"));
    applyTextStyle(m_money, theme.bodyMedium);
    top->addWidget(m_money);
    column->addLayout(top);

    const CreditBar bar = creditBar(m_asset);
    column->addSpacing(4);
    // An overdrawn card's bar is in the spending red, whose shade differs
    // between the themes.
    const auto barColour = [overdrawn = bar.overdrawn] {
        const ThemeData& now = ThemeHelper::currentTheme();
        return overdrawn ? getBillColor(kSpendBillType, now.isDark()) : now.scheme.secondary;
    };
    m_bar = new LinearPercentView(bar.fraction, barColour(), middle);
    m_bar->setObjectName(QStringLiteral("CreditBar"));
    column->addWidget(m_bar);
    new ThemeChangeWatcher(m_bar, [this, barColour] { m_bar->setColor(barColour()); });
    column->addSpacing(4);

    // The repayment state and the tags at the left, the available credit at
    // the right; when both do not fit one line (a long English state at a
    // phone's width) the credit moves under them, so neither is cut.
    auto* bottom = new ValueRowLayout;
    bottom->setGap(8);
    column->addLayout(bottom);
    auto* state = new QWidget(middle);
    // The tags go to a line of their own rather than cut the state short.
    auto* stateRow = new FlowLayout(state, 4, 2);
    stateRow->setContentsMargins(0, 0, 0, 0);
    const PayDate pay = getPayDate(m_asset, Clock::instance().now().date());
    const TextStyle small = buildHintTextStyle();
    m_payDate = new ElidedLabel(pay.text, state);
    m_payDate->setObjectName(QStringLiteral("PayDate"));
    // The flag is copied because the function is kept to restyle the label when the theme changes,
    // long after `pay` is gone.
    applyThemedTextStyle(m_payDate, [urgent = pay.urgent](const ThemeData& now) {
        TextStyle style = now.bodySmall;
        // A near repayment day reads in the spending red of the theme.
        if (urgent)
            style = TextStyle{getBillColor(kSpendBillType, now.isDark()), style.size, QFont::Normal};
        return style;
    });
    stateRow->addWidget(m_payDate);
    // Either this label or the available credit below is made, never both; the accessor of the
    // other returns null.
    if (!bar.hasLimit()) {
        m_noLimit = new PlainLabel(S::asset_credit_no_limit(), state);
        applyTextStyle(m_noLimit, small);
        stateRow->addWidget(m_noLimit);
    }
    if (m_asset.creditInfo && m_asset.creditInfo->isSharedLimit())
        m_labels << new AssetSharedLimitLabel(std::nullopt, state);
    if (m_options.showHideLabel && m_asset.status != Asset::kStatusNormal)
        m_labels << new AssetHiddenLabel(std::nullopt, state);
    if (m_asset.incount != 1)
        m_labels << new AssetNotInCountLabel(std::nullopt, state);
    // The order in m_labels is the order on screen: shared limit, hidden, not counted.
    for (QWidget* label : std::as_const(m_labels))
        stateRow->addWidget(label);
    bottom->addLabel(state);
    if (bar.hasLimit()) {
        MoneyFormatOptions availableOptions;
        availableOptions.currencySign = sign;
        m_available = new AmountLabel(
            S::asset_credit_available() + S::common_colon() + formatMoney(bar.available, availableOptions), middle);
        m_available->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_available->setObjectName(QStringLiteral("AvailableCredit"));
        applyTextStyle(m_available, small);
        bottom->setValue(m_available);
    }

    // No end part is passed, since the balance already sits in the middle beside the name; this
    // lets the bar run under both.
    setUpFrame(icon, middle, nullptr);
}

} // namespace zv
