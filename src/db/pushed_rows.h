#pragma once

#include "db/row_source.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

namespace zv {

/// The bill rows one push batch sends, kept exactly as the push read them, so
/// that the reply is written back only to rows that still hold the same: a
/// bill edited or deleted while its push was in flight stays queued.
///
/// A row is kept value by value in SQLite's own storage classes, without
/// turning it into a record: two readings of a row are the same exactly when
/// every column holds the same value of the same kind. The update time has
/// whole seconds only, so it cannot tell an edit made in the second of the
/// read; the whole row can.
class PushedRows final
{
public:
    /// Keeps the current row of rows as the row of bill id, which was read
    /// with that status.
    void keep(qint64 id, int status, const RowSource& rows);

    bool contains(qint64 id) const { return m_rows.contains(id); }
    /// Forgets the rows of every bill not in ids.
    void retainOnly(const QSet<qint64>& ids);

    /// Whether the bill went out as changed (status 2), not as deleted.
    bool sentAsChanged(qint64 id) const;
    /// Whether the current row of rows is still the kept row of bill id.
    bool unchanged(qint64 id, const RowSource& rows) const;

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    struct Row
    {
        int status = 0;
        QByteArray image;
    };

    /// Every column of the current row: its kind, then its value.
    static QByteArray image(const RowSource& rows);

    QHash<qint64, Row> m_rows;
};

} // namespace zv
