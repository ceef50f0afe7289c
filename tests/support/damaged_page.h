#pragma once

#include "support/file_bytes.h"
#include "support/temp_database.h"

#include <QByteArray>
#include <QString>

namespace zv::test {

/// The start of the remarks `damageBillPage` looks for; the bill's id
/// follows it as six digits.
inline const QByteArray kPageMark("PAGE-MARK-");

/// A remark for `damageBillPage` that fills `padding` bytes of a page.
inline QString pageMarkRemark(qint64 id, int padding)
{
    return QString::fromLatin1(kPageMark) + QStringLiteral("%1-").arg(id, 6, 10, QLatin1Char('0')) +
           QString(padding, QLatin1Char('x'));
}

/// Overwrites with garbage the page nearest the middle of the SQLite file
/// that holds the row of a bill with a `pageMarkRemark` in "user_bill" (the
/// same remark in a table derived from the bills does not count: reading
/// the bill must fail afterwards). The bill's id; 0 when no page was found.
inline qint64 damageBillPage(const QString& path)
{
    const QByteArray whole = fileBytes(path);
    if (whole.size() < 100)
        return 0;
    const int pageSize = (quint8(whole.at(16)) << 8) | quint8(whole.at(17));
    const qsizetype pages = whole.size() / pageSize;
    for (qsizetype step = 0; step <= pages / 2; ++step) {
        for (const qsizetype page : {pages / 2 + step, pages / 2 - step}) {
            if (page < 1 || page >= pages)
                continue;
            const qsizetype at = whole.indexOf(kPageMark, page * pageSize);
            if (at < 0 || at + kPageMark.size() + 6 > (page + 1) * pageSize)
                continue;
            const qint64 id = whole.mid(at + kPageMark.size(), 6).toLongLong();
            QByteArray damaged = whole;
            damaged.replace(page * pageSize, pageSize, seededBytes(pageSize, 77));
            if (!writeBytes(path, damaged))
                return 0;
            const bool readable =
                SqlFile(path).scalar(QStringLiteral("SELECT remark FROM user_bill WHERE id = ?"), {id}).isValid();
            if (!readable)
                return id;
            if (!writeBytes(path, whole))
                return 0;
        }
    }
    return 0;
}

} // namespace zv::test
