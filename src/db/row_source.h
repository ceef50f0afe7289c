#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zv {

/// The rows of a statement that has run, read one at a time with typed
/// access to the columns of the current row. Readers that build records
/// straight from a statement work on this, whichever way the statement
/// reaches SQLite.
class RowSource
{
public:
    /// The storage class of a value, as SQLite keeps it.
    enum class Kind
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
    };

    virtual ~RowSource() = default;

    /// Moves to the next row; false at the end and on a failure (error()
    /// tells them apart).
    virtual bool next() = 0;
    /// Why the last next() failed; empty when it only reached the end.
    virtual QString error() const = 0;

    /// The names of the columns, in their order.
    virtual QStringList columnNames() const = 0;
    /// The number of columns (without building their names).
    virtual int columnCount() const = 0;

    /// The kind of column c of the current row; the typed reads below are
    /// for a value of their own kind.
    virtual Kind kind(int c) const = 0;
    virtual qint64 integer(int c) const = 0;
    virtual double real(int c) const = 0;
    virtual QString text(int c) const = 0;
    /// A text value as UTF-8 (what JSON is parsed from).
    virtual QByteArray utf8(int c) const = 0;
    /// The same bytes without a copy where the statement holds them; valid
    /// until the next call on this source.
    virtual QByteArrayView utf8View(int c) const
    {
        m_utf8 = utf8(c);
        return m_utf8;
    }
    /// The bytes of a blob value without a copy where the statement holds
    /// them; valid until the next call on this source.
    virtual QByteArrayView blobView(int c) const
    {
        m_blob = value(c).toByteArray();
        return m_blob;
    }
    /// The value in the general form: an integer as qlonglong, a real as
    /// double, a text as QString, a blob as QByteArray, NULL as a null QVariant.
    virtual QVariant value(int c) const = 0;

private:
    mutable QByteArray m_utf8;
    mutable QByteArray m_blob;
};

} // namespace zv
