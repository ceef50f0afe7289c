#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

/// One column of a table as the schema declares it.
struct ColumnDef
{
    QString name;
    /// Declared type as written: INTEGER, TEXT, NUMBER, REAL or int.
    QString type;
    /// NOT NULL, PRIMARY KEY, AUTOINCREMENT and DEFAULT, in that order, or empty.
    QString constraints;
};

/// One table of the local database: its name and its columns in order.
struct TableDef
{
    QString name;
    QList<ColumnDef> columns;

    QStringList columnNames() const
    {
        QStringList names;
        names.reserve(columns.size());
        for (const ColumnDef& c : columns)
            names << c.name;
        return names;
    }
    bool hasColumn(const QString& column) const
    {
        for (const ColumnDef& c : columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

} // namespace zv
