/*
 * Reads the bills one member recorded in a period and shows them with a counted title, a sort and
 * a way to the member's statistics. The member is held by value and serves both the query and the
 * statistics page. Ordering and header refreshes come from StatBillListSheet.
 */
#include "ui/statistics/sheets/bill_list_by_member_sheet.h"

#include "i18n/s.h"

#include <QDebug>
#include <QPointer>

namespace zv {

// The base gets no member filter, since the query already selects by the member's id.
BillListByMemberSheet::BillListByMemberSheet(Key key, const QString& title, const DateFilter& date,
                                             const BookFilter& books, const BookMember& member,
                                             QWidget* parent)
    : StatBillListSheet(key, title, date, books, nullptr, parent), m_member(member)
{
    setObjectName(QStringLiteral("BillListByMemberSheet"));
}

QCoro::Task<std::optional<BillListByMemberSheet::Items>> BillListByMemberSheet::loadFromDB()
{
    DbResult<QList<Bill>> read = BillDao().listByMember(userId(), m_member.id, dateFilter(), bookFilter());
    if (!read) {
        // A failed read is logged and ends in nullopt, never in an empty list that would look like
        // a member without bills.
        qWarning().noquote() << "member bill sheet: the bills could not be read:" << read.error();
        co_return std::nullopt;
    }
    co_return std::move(read).value();
}

QWidget* BillListByMemberSheet::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    return buildCountedTitle(title, subTitle, kCountFrom);
}

QList<ActionItem> BillListByMemberSheet::buildActions()
{
    QList<ActionItem> actions;
    if (itemCount() >= kSortFrom)
        actions << sortAction(false);
    ActionItem stat;
    stat.text = S::stat_title();
    stat.icon = QIcon(QStringLiteral(":/assets/icons/ic_data_usage.svg"));
    // The guarded pointer turns a tap into a no-op once the sheet is gone.
    QPointer<BillListByMemberSheet> self(this);
    stat.onTap = [self] {
        if (self)
            self->openSingleStat({{QStringLiteral("member"), QVariant::fromValue(self->m_member)}});
    };
    actions << stat;
    return actions;
}

} // namespace zv
