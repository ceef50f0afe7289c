/*
 * Lists bills by one of two flags, and lets the two amounts decide between a plain title and a
 * pair of segments. The constructor derives the starting flag from the amounts, buildTitle chooses
 * the header from the same amounts, and listOptions turns the current flag into the query's
 * predicate. Choosing the other segment changes the flag and reloads, so the next query picks up
 * the new value.
 */
#include "ui/bill/list/bill_list_by_bill_flag.h"

#include "i18n/s.h"
#include "ui/kit/option/switch_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>

namespace zv {

namespace {

constexpr int kSegmentMargin = 12;

} // namespace

BillListByBillFlag::BillListByBillFlag(Key key, const QString& title, const DateFilter& date,
                                       const BookFilter& books, const BookMemberFilter* members,
                                       double notBudgetMoney, double notCountMoney, Named named,
                                       QWidget* parent)
    : AbsBillListByFilterSheet(
          key,
          [&] {
              // This runs before the members and the body, which read initTab and cateFilter from
              // the same argument, so the subtitle is copied and `named` stays whole.
              Params p = sheetParams(title);
              p.subTitle = named.subTitle;
              return p;
          }(),
          date, books, members, parent),
      m_notBudget(notBudgetMoney), m_notCount(notCountMoney),
      m_flag(initialFlag(notBudgetMoney, notCountMoney, named.initTab))
{
    setObjectName(QStringLiteral("BillListByBillFlag"));
    if (named.cateFilter) {
        // The id keeps its -1 unless the filter yields a single category that has an id.
        const std::optional<Category> single = named.cateFilter->getSingle();
        if (single && single->id)
            m_categoryId = *single->id;
    }
}

bool BillListByBillFlag::matches(const Bill& bill, int flagFilter)
{
    // Any value other than kNotCount is treated as kNotBudget.
    return flagFilter == kNotCount ? bill.isNotCount() : bill.isNotBudget();
}

int BillListByBillFlag::initialFlag(double notBudgetMoney, double notCountMoney, int initTab)
{
    // A single non-zero amount decides the title, so the list must follow it
    // too, whatever tab the caller asked for.
    const bool budget = notBudgetMoney != 0;
    const bool count = notCountMoney != 0;
    // With 35 not in budget, 0 not counted and initTab 0, this returns kNotBudget although the tab
    // names the other list.
    if (budget && !count)
        return kNotBudget;
    if (count && !budget)
        return kNotCount;
    return initTab == 0 ? kNotCount : kNotBudget;
}

std::optional<QString> BillListByBillFlag::headerTitle(const QString& title, double notBudgetMoney,
                                                       double notCountMoney)
{
    const bool budget = notBudgetMoney != 0;
    const bool count = notCountMoney != 0;
    // No title is the sign for buildTitle to make the segments. Two zero amounts fall through to
    // the caller's title instead.
    if (budget && count)
        return std::nullopt;
    if (budget)
        return S::bill_flag_not_budget() + S::bill_list_sheet_title_suffix();
    if (count)
        return S::bill_flag_not_count() + S::bill_list_sheet_title_suffix();
    return title;
}

BillTimeListOptions BillListByBillFlag::listOptions() const
{
    BillTimeListOptions options;
    options.categoryId = m_categoryId;
    // The predicate captures the value and not the sheet, so a later switch leaves a query already
    // built unchanged.
    const int flag = m_flag;
    options.filter = [flag](const Bill& bill) { return matches(bill, flag); };
    return options;
}

QWidget* BillListByBillFlag::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    const std::optional<QString> header = headerTitle(title, m_notBudget, m_notCount);
    if (header)
        return AbsBillListByFilterSheet::buildTitle(*header, subTitle);
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("flag_segments_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kSegmentMargin, kSegmentMargin, kSegmentMargin, kSegmentMargin);
    // The order of the names must agree with selectSegment: position 0 is the not-counted list,
    // position 1 the not-in-budget one.
    m_segments = new SwitchButton(
        {S::bill_flag_not_count(), S::bill_flag_not_budget()}, m_flag == kNotCount ? 0 : 1,
        [this](int index) { selectSegment(index); }, row);
    layout->addWidget(m_segments, 0, Qt::AlignCenter);
    return row;
}

void BillListByBillFlag::resizeEvent(QResizeEvent* event)
{
    AbsBillListByFilterSheet::resizeEvent(event);
    fitSegments();
}

void BillListByBillFlag::fitSegments()
{
    if (!m_segments)
        return;
    const QStringList full{S::bill_flag_not_count(), S::bill_flag_not_budget()};
    // The full names go back first so that sizeHint measures them; otherwise a sheet that grew
    // wider would keep the short ones. At a width of 360 the limit is 360 - 24 = 336.
    if (m_segments->items() != full)
        m_segments->setItems(full);
    if (m_segments->sizeHint().width() > width() - 2 * kSegmentMargin)
        m_segments->setItems({S::bill_flag_not_count_short(), S::bill_flag_not_budget_short()});
}

void BillListByBillFlag::selectSegment(int segment)
{
    const int flag = segment == 0 ? kNotCount : kNotBudget;
    if (m_segments)
        m_segments->setSelectedIndex(segment == 0 ? 0 : 1);
    // Choosing the list already shown costs no new read.
    if (flag == m_flag)
        return;
    // The flag must change before the reload, because listOptions reads it when the query is
    // built.
    m_flag = flag;
    reload();
}

} // namespace zv
