/*
 * Reads one category's bills for a period and shows them with a counted title and header actions.
 * Ordering, reloads and deletions are handled in StatBillListSheet; this class decides the query,
 * the count threshold and the actions. Title and actions read itemCount() when they are built, so
 * they follow the list only through a header refresh.
 */
#include "ui/statistics/sheets/bill_list_by_category_sheet.h"

#include "i18n/s.h"

#include <QDebug>
#include <QPointer>

namespace zv {

QString BillListByCategorySheet::titleFor(const Category& category)
{
    const QString name = category.name.value_or(QString());
    return name.isEmpty() ? S::bill_list_title() : name;
}

BillListByCategorySheet::BillListByCategorySheet(Key key, const QString& title, const DateFilter& date,
                                                 const std::optional<BookConfig>& config,
                                                 const Category& category, bool withSubCategories,
                                                 const BookMemberFilter* members, QWidget* parent)
    : StatBillListSheet(key, title, date, BookFilter(), members, parent), m_config(config),
      m_category(category), m_withSubs(withSubCategories)
{
    setObjectName(QStringLiteral("BillListByCategorySheet"));
}

QCoro::Task<std::optional<BillListByCategorySheet::Items>> BillListByCategorySheet::loadFromDB()
{
    // A missing book id goes into the query as -1, as a missing category id does through
    // getCategoryId(). The member filter is no argument here; the constructor hands it to the
    // base.
    DbResult<QList<Bill>> read = BillDao().listByCategory(
        userId(), m_category.bookId.value_or(-1), getCategoryId(), dateFilter(), m_config, m_withSubs);
    // nullopt keeps a failed read apart from a category without bills, which gives an empty list.
    if (!read) {
        qWarning().noquote() << "category bill sheet: the bills could not be read:" << read.error();
        co_return std::nullopt;
    }
    co_return std::move(read).value();
}

QWidget* BillListByCategorySheet::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    return buildCountedTitle(title, subTitle, kCountFrom);
}

QList<ActionItem> BillListByCategorySheet::buildActions()
{
    QList<ActionItem> actions;
    // With exactly five bills the sort is offered while the title, counted from six, stays bare.
    if (itemCount() >= kSortFrom)
        actions << sortAction(true);
    ActionItem stat;
    stat.text = S::stat_title();
    stat.icon = QIcon(QStringLiteral(":/assets/icons/ic_data_usage.svg"));
    QPointer<BillListByCategorySheet> self(this);
    stat.onTap = [self] {
        if (self)
            self->openSingleStat({{QStringLiteral("category"), QVariant::fromValue(self->m_category)}});
    };
    actions << stat;
    return actions;
}

} // namespace zv
