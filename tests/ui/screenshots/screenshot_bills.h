#pragma once

#include "core/clock.h"
#include "model/bill.h"
#include "model/book.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zv::test {

/// A synchronised bill of the signed-out default book at noon of `day` (kept
/// inside the month) of the month `monthsAgo` before the current one.
inline Bill sampleBill(qint64 id, int type, double money, int monthsAgo, int day, const QString& remark = QString())
{
    const QDate first = Clock::instance().now().date().addMonths(-monthsAgo);
    Bill b;
    b.id = id;
    b.type = type;
    b.money = money;
    b.bookId = Book::kDefaultBookId;
    b.status = Bill::kStatusSynced;
    b.time = QDateTime(QDate(first.year(), first.month(), qMin(day, first.daysInMonth())), QTime(12, 0))
                 .toSecsSinceEpoch();
    if (!remark.isEmpty())
        b.remark = remark;
    return b;
}

} // namespace zv::test
