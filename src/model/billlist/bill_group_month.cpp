/*
 * Builds the title and collapse key of a month group from its opening time, read in local time.
 */
#include "model/billlist/bill_group_month.h"

#include "core/date_time_extension.h"

#include <QDateTime>

namespace zv {

QString BillGroupMonth::getTitle() const
{
    if (!m_title)
        m_title = DateTimeExtension::formattedMonth(QDateTime::fromSecsSinceEpoch(time));
    return *m_title;
}

QString BillGroupMonth::buildCollapseKey() const
{
    // The parts are not zero-padded: 7 March 2024 gives m2024_3_7.
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    return QStringLiteral("m%1_%2_%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace zv
