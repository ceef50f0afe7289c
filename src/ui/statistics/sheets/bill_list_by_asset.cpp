/*
 * Shows one account's bills in a period under a title with their inflow and outflow sums.
 * loadFromDB reads the bills, and buildTitle computes the sums from the items held at that moment
 * through flowsOf, so a title built before a load does not reflect it. The choice to show the
 * initial amount governs both the sums and the extra row, which keeps the two in agreement.
 */
#include "ui/statistics/sheets/bill_list_by_asset.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/range_bill_list_single_group.h"
#include "ui/kit/figure_mark.h"
#include "ui/kit/kit_styles.h"
#include "ui/statistics/sheets/asset_init_value_widget.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

// The base gets an empty book filter and no member filter; loadFromDB selects by account and
// period alone.
BillListByAsset::BillListByAsset(Key key, const QString& title, const DateFilter& date, const Asset& asset,
                                 bool showInitValue, QWidget* parent)
    : StatBillListSheet(key, title, date, BookFilter(), nullptr, parent), m_asset(asset),
      m_showInit(showInitValue)
{
    setObjectName(QStringLiteral("BillListByAsset"));
}

BillListByAsset::Flows BillListByAsset::flowsOf(const Asset& asset, const QList<Bill>& bills,
                                                bool withInitValue)
{
    // The group sorts the bills into kinds as seen from this account, so refresh must run before
    // its stat is read.
    RangeBillListSingleGroup list(asset);
    list.refresh(bills);
    const StatSet& s = list.stat;
    Flows flows;
    // Added through Decimal because plain double addition leaves residue, such as 0.1 + 0.2 giving
    // 0.30000000000000004.
    for (double v : {s.incomeIn, s.baoxiaoIn, s.refundIn, s.transferIn, s.creditHuanKuanIn, s.zhaiwuDebtIn,
                     s.zhaiwuShouKuanIn, s.zhaiwuLixiInflow})
        flows.inflow = Decimal::add(flows.inflow, v);
    // Outgoing kinds are added as they stand, so outflow is a magnitude; transfer fees count here
    // as well as the transfers.
    for (double v : {s.spendOut, s.baoxiaoOut, s.transferOut, s.transferFeeOut, s.creditHuanKuanOut,
                     s.zhaiwuLoanOut, s.zhaiwuHuanKuanOut, s.zhaiwuLixiOutflow})
        flows.outflow = Decimal::add(flows.outflow, v);
    // The sign picks the side: an initial amount of -300 adds 300 to outflow, 200 adds 200 to
    // inflow, and 0 changes neither.
    if (withInitValue) {
        const double init = AssetInitValueWidget::initValueOf(asset);
        if (init > 0)
            flows.inflow = Decimal::add(flows.inflow, init);
        else if (init < 0)
            flows.outflow = Decimal::add(flows.outflow, std::abs(init));
    }
    return flows;
}

QLabel* BillListByAsset::flowsLabel() const
{
    // Found by object name, so the name set in buildTitle must match. The result is null while
    // there is no header.
    return header() ? header()->findChild<QLabel*>(QStringLiteral("asset_sheet_flows")) : nullptr;
}

QCoro::Task<std::optional<BillListByAsset::Items>> BillListByAsset::loadFromDB()
{
    // The read runs to completion here; the coroutine has no suspension point of its own around
    // it.
    DbResult<QList<Bill>> read = BillDao().listByAsset(
        userId(), m_asset.assetId, dateFilter().getStartDayInSec(), dateFilter().getEndDayInSec());
    if (!read) {
        qWarning().noquote() << "account bill sheet: the bills could not be read:" << read.error();
        // No value marks a failed read, which stays distinct from an empty list for a period
        // without bills.
        co_return std::nullopt;
    }
    co_return std::move(read).value();
}

QWidget* BillListByAsset::buildTitle(const QString& title, const std::optional<QString>&)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("asset_sheet_tile"));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* texts = new QWidget(tile);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    textColumn->setSpacing(2);
    auto* label = new QLabel(countedTitle(title, itemCount(), kCountFrom), texts);
    label->setObjectName(QStringLiteral("asset_sheet_title"));
    // Plain text stops QLabel from interpreting a title that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    // Uses the same threshold as countedTitle above, so the label is marked as a figure from the
    // count at which that threshold applies.
    if (itemCount() >= kCountFrom)
        FigureMark::mark(label);
    TextStyle style = t.titleMedium;
    style.size = kTitleSize;
    style.weight = QFont::DemiBold;
    style.color = t.bodyLarge.color;
    applyTextStyle(label, style);
    const Flows flows = flowsOf(m_asset, items(), m_showInit);
    auto* sub =
        new QLabel(S::inflow() + S::common_colon() + formatMoney(flows.inflow) + S::common_comma() +
                       S::outflow() + S::common_colon() + formatMoney(flows.outflow),
                   texts);
    FigureMark::mark(sub);
    sub->setObjectName(QStringLiteral("asset_sheet_flows"));
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    applyTextStyle(sub, t.bodySmall);
    textColumn->addWidget(label);
    textColumn->addWidget(sub);
    column->addWidget(texts);
    if (m_showInit) {
        auto* line = new QWidget(tile);
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        // An auto-filled widget paints its Window role, so the divider colour goes there.
        palette.setColor(QPalette::Window, t.dividerColor);
        line->setPalette(palette);
        column->addWidget(line);
        column->addWidget(new AssetInitValueWidget(m_asset, tile));
    }
    return tile;
}

} // namespace zv
