#include "db/sqlite_statement.h"

#include "db/db_provider.h"

#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

namespace zv {

namespace {

/// Whether a value binds as SQL NULL: an invalid or null variant, or a null
/// text, byte array, date or time inside one, as the QtSql driver decides.
bool bindsAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    default:
        return false;
    }
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, QString sql)
    : m_db(db), m_stmt(stmt), m_sql(std::move(sql))
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

DbResult<std::unique_ptr<SqliteStatement>> SqliteStatement::prepare(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Kept statements live long: the flag tells SQLite not to take their
    // memory from the small look-aside pool of the connection.
    const int rc = sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        DBProvider::noteResultCode(rc);
        const QString why = QString::fromUtf8(rc == SQLITE_OK ? "not a statement" : sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return DbError{why + QStringLiteral(" in: ") + sql};
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(db, stmt, sql));
}

QString SqliteStatement::failure(const QString& what) const
{
    return what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" in: ") +
           m_sql;
}

DbResult<void> SqliteStatement::bind(const QVariantList& args)
{
    if (sqlite3_bind_parameter_count(m_stmt) != args.size())
        return DbError{QStringLiteral("%1 values for %2 marks in: %3")
                           .arg(args.size())
                           .arg(sqlite3_bind_parameter_count(m_stmt))
                           .arg(m_sql)};
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& v = args.at(i);
        const int at = i + 1;
        int rc = SQLITE_OK;
        QString text;
        bool asText = false;
        if (bindsAsNull(v)) {
            rc = sqlite3_bind_null(m_stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(m_stmt, at, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, at, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, at, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime:
                text = v.toDateTime().toString(Qt::ISODateWithMs);
                asText = true;
                break;
            case QMetaType::QTime:
                text = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
                asText = true;
                break;
            default:
                text = v.toString();
                asText = true;
                break;
            }
        }
        if (asText) {
            const QByteArray bytes = text.toUtf8();
            rc = sqlite3_bind_text64(m_stmt, at, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            return DbError{failure(QStringLiteral("cannot bind value %1").arg(at))};
    }
    return {};
}

DbResult<void> SqliteStatement::run(const QVariantList& args)
{
    finish();
    const DbResult<void> bound = bind(args);
    if (!bound)
        return bound;
    m_done = false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_rowWaiting = true;
        takeRow();
        return {};
    }
    m_done = true;
    if (rc == SQLITE_DONE)
        return {};
    DBProvider::noteResultCode(rc);
    const QString why = failure(QStringLiteral("cannot run"));
    finish();
    return DbError{why};
}

void SqliteStatement::finish()
{
    // A reset statement holds no read lock; its old failure, which reset
    // reports again, was already told.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_rowWaiting = false;
    m_done = true;
    m_row.clear();
    m_error.clear();
}

void SqliteStatement::takeRow()
{
    // Each value is found once, on its first read; the reads then work on
    // the value itself instead of finding the column again for its kind and
    // again for its value (two calls through the API per value were most of
    // the reading's own cost). A reader of a few columns finds only those.
    m_row.assign(static_cast<size_t>(sqlite3_data_count(m_stmt)), nullptr);
}

bool SqliteStatement::next()
{
    if (m_rowWaiting) {
        m_rowWaiting = false;
        return true;
    }
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        takeRow();
        return true;
    }
    m_row.clear();
    m_done = true;
    if (rc != SQLITE_DONE) {
        DBProvider::noteResultCode(rc);
        m_error = failure(QStringLiteral("cannot read the next row"));
    }
    return false;
}

QStringList SqliteStatement::columnNames() const
{
    QStringList names;
    const int n = sqlite3_column_count(m_stmt);
    names.reserve(n);
    for (int c = 0; c < n; ++c)
        names << QString::fromUtf8(sqlite3_column_name(m_stmt, c));
    return names;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

sqlite3_value* SqliteStatement::at(int c) const
{
    if (c < 0 || static_cast<size_t>(c) >= m_row.size())
        return nullptr;
    sqlite3_value*& value = m_row[static_cast<size_t>(c)];
    if (!value)
        value = sqlite3_column_value(m_stmt, c);
    return value;
}

RowSource::Kind SqliteStatement::kind(int c) const
{
    sqlite3_value* const v = at(c);
    switch (v ? sqlite3_value_type(v) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_TEXT:
        return Kind::Text;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Null;
    }
}

qint64 SqliteStatement::integer(int c) const
{
    sqlite3_value* const v = at(c);
    return v ? sqlite3_value_int64(v) : 0;
}

double SqliteStatement::real(int c) const
{
    sqlite3_value* const v = at(c);
    return v ? sqlite3_value_double(v) : 0.0;
}

QByteArrayView SqliteStatement::utf8View(int c) const
{
    sqlite3_value* const v = at(c);
    if (!v)
        return {};
    // The pointer first, then the length: asking for the length first could
    // make SQLite convert the value again. SQLite keeps the text until the
    // statement steps or the value is converted, which no reader does before
    // it is done with the view.
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(data, sqlite3_value_bytes(v));
}

QByteArrayView SqliteStatement::blobView(int c) const
{
    sqlite3_value* const v = at(c);
    if (!v)
        return {};
    // As utf8View: the pointer first, then the length.
    const auto* data = static_cast<const char*>(sqlite3_value_blob(v));
    return QByteArrayView(data, sqlite3_value_bytes(v));
}

QString SqliteStatement::text(int c) const
{
    const QByteArrayView bytes = utf8View(c);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QByteArray SqliteStatement::utf8(int c) const
{
    return utf8View(c).toByteArray();
}

QVariant SqliteStatement::value(int c) const
{
    switch (kind(c)) {
    case Kind::Integer:
        return QVariant(static_cast<qlonglong>(integer(c)));
    case Kind::Real:
        return QVariant(real(c));
    case Kind::Text:
        return QVariant(text(c));
    case Kind::Blob: {
        sqlite3_value* const v = at(c);
        const auto* data = static_cast<const char*>(sqlite3_value_blob(v));
        return QVariant(QByteArray(data, sqlite3_value_bytes(v)));
    }
    case Kind::Null:
        break;
    }
    return QVariant();
}

} // namespace zv
