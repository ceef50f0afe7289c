/*
 * Builds the member card from a statistics result: a pie of shares, a switch between spending and
 * income, and a tappable row per member. setStatistics copies the members and both totals into
 * fields, and rebuild turns those fields and the chosen type into widgets, so switching the type
 * needs no new statistics. New statistics and a changed type both replace the pie, the switch and
 * the rows, so pointers obtained earlier from the accessors go stale.
 */
#include "ui/statistics/member_pie_chart_wrapper.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/chart/pie_chart_widget.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/category_chart_palette.h"
#include "ui/statistics/common_stat_header_widget.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr double kMemberRing = 30;
constexpr int kMemberLabelSize = 10;

} // namespace

MemberPieChartWrapper::MemberPieChartWrapper(const TimeRangeStatistics& statistics,
                                             std::function<void(const MemberStat&)> onTapMember, QWidget* parent)
    : StatCardSurface(buildCardBg(), parent), m_onTapMember(std::move(onTapMember))
{
    setObjectName(QStringLiteral("MemberPieChartWrapper"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, kGap + 12, 0, 0);
    m_column->setSpacing(0);
    // Must come after the layout exists, because rebuild fills m_column.
    setStatistics(statistics);
}

TextStyle MemberPieChartWrapper::getPieChartOutsideLabelStyle(const QWidget*)
{
    QColor color = ThemeHelper::currentTheme().bodyLarge.color;
    color.setAlpha(255);
    return TextStyle{color, kMemberLabelSize, QFont::Normal};
}

PieChartWidget* MemberPieChartWrapper::buildMemberPieChart(QWidget* context, const QList<MemberStat>& members,
                                                           double total, int type)
{
    QList<PieSlice> slices;
    for (const MemberStat& member : members) {
        const double value = member.getValue(type);
        // Negated so that NaN, which compares false with everything, is skipped along with zero
        // and negative amounts.
        if (!(value > 0))
            continue;
        // The share is of the total passed in, not of the slices' sum: 50 of a total of 200 gives
        // "25.00%". A total of 0 gives "0.00%" instead of a division by zero.
        const QString share = QString::number(total != 0 ? value * 100 / total : 0, 'f', 2) + QLatin1Char('%');
        // The colour index counts the slices made so far, so a skipped member uses up no colour:
        // values 10, 0 and 5 take colours 0 and 1. A slice index is therefore not an index into
        // `members`.
        slices.append({value, CategoryChartPalette::colorAt(type, int(slices.size())),
                       member.userName + QLatin1Char(' ') + share, share});
    }
    PieChartStyle style;
    if (slices.isEmpty()) {
        style.seriesId = QStringLiteral("Empty-Pie");
        style.emptyAsDisc = true;
        style.emptyColor = QColor::fromRgba(kEmptyColor);
    } else {
        style.seriesId = QString::fromLatin1(kSeriesId);
        style.ringWidth = kMemberRing;
        style.labelSize = kMemberLabelSize;
        style.insideFontSize = kMemberLabelSize;
        const TextStyle outside = getPieChartOutsideLabelStyle(context);
        style.outsideFontSize = outside.size;
        style.outsideColor = outside.color;
    }
    return new PieChartWidget(slices, getChartRatio(context), style, context);
}

void MemberPieChartWrapper::setStatistics(const TimeRangeStatistics& statistics)
{
    // A result without a member list is treated like an empty list: the card keeps its title,
    // empty pie and switch but has no rows.
    m_members = statistics.memberStats.value_or(QList<MemberStat>());
    m_totalSpend = statistics.getTotalSpend();
    m_totalIncome = statistics.getTotalIncome();
    rebuild();
}

void MemberPieChartWrapper::onSwitchType(int type)
{
    // Choosing the current type again keeps the existing widgets.
    if (type == m_type)
        return;
    m_type = type;
    rebuild();
}

void MemberPieChartWrapper::rebuild()
{
    // Deleting a layout item frees spacers but not the widget it held, so widgets are released
    // separately. They go through deleteLater because this can run inside the callback of the very
    // switch being removed, and are hidden because they remain children of the card until the
    // event loop deletes them.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_column->addWidget(new CommonStatHeaderWidget(S::title_member_stat(), this));
    m_column->addSpacing(12);
    m_pie = buildMemberPieChart(this, m_members, m_type != 0 ? m_totalIncome : m_totalSpend, m_type);
    m_column->addWidget(m_pie);
    m_column->addSpacing(12);
    // The new switch starts at the stored type, since the one that was pressed has just been
    // discarded.
    m_switch = new SwitchButton({S::spend(), S::income()}, m_type != 0 ? 1 : 0,
                                [this](int p) { onSwitchType(p != 0 ? 1 : 0); }, this);
    m_switch->setObjectName(QStringLiteral("MemberPieSwitch"));
    m_switch->setFocusPolicy(Qt::StrongFocus);
    m_switch->setToolTip(S::stat_switch_tip());
    m_switch->setAccessibleName(S::stat_switch_tip());
    m_column->addWidget(m_switch);
    m_column->addSpacing(12);
    for (int i = 0; i < m_members.size(); ++i) {
        TapSurface* row = buildRow(m_members.at(i), i == m_members.size() - 1);
        m_column->addWidget(row);
        m_rows.append(row);
    }
    // Without rows this adds to the gap under the switch, leaving 24 in place of 12 at the bottom
    // of the card.
    if (m_members.isEmpty())
        m_column->addSpacing(12);
}

TapSurface* MemberPieChartWrapper::buildRow(const MemberStat& member, bool last)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new TapSurface(this);
    row->setObjectName(QStringLiteral("MemberStatRow"));
    if (last)
        row->setCorners(buildOptionBgBottom());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    auto* name = new ElidedLabel(member.userName, row);
    name->setObjectName(QStringLiteral("MemberStatName"));
    applyTextStyle(name, theme.bodyMedium);
    line->addWidget(name, 1);
    MoneyFormatOptions money;
    money.currencySign = CurrencyHelper::getCommonCurrencySign();
    // The amount is fixed for the type at build time, which is why a type change has to rebuild
    // the rows too.
    auto* amount = new AmountLabel(formatMoney(member.getValue(m_type), money), row);
    amount->setObjectName(QStringLiteral("MemberStatValue"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(amount, theme.bodyMedium);
    line->addWidget(amount, 0);
    line->addWidget(buildArrowIndicator(std::nullopt, row), 0, Qt::AlignVCenter);
    // The handler holds its own copy of the member, since the parameter refers to an element of
    // m_members, a list that setStatistics replaces.
    row->setOnTap([this, member] {
        if (m_onTapMember)
            m_onTapMember(member);
    });
    return row;
}

} // namespace zv
