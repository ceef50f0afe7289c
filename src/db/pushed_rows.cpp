/*
 * Turns a row into a byte string and later tells whether the row, read again, gives the same
 * bytes. keep stores this image with the status, and unchanged builds a second one to compare.
 * Both readings must select the same columns in the same order, since the image holds no column
 * names.
 */
#include "db/pushed_rows.h"

#include "model/bill.h"

#include <cstring>

namespace zv {

namespace {

template <typename T> void appendRaw(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void appendSized(QByteArray& out, const QByteArray& bytes)
{
    // The length marks where the bytes end, so text content cannot pass for the next column's kind
    // byte. The text "a" takes 10 bytes in the image: 1 for the kind, 8 for the length, 1 for the
    // letter.
    appendRaw(out, static_cast<qint64>(bytes.size()));
    out.append(bytes);
}

} // namespace

void PushedRows::keep(qint64 id, int status, const RowSource& rows)
{
    m_rows.insert(id, Row{status, image(rows)});
}

void PushedRows::retainOnly(const QSet<qint64>& ids)
{
    m_rows.removeIf([&ids](const auto& entry) { return !ids.contains(entry.key()); });
}

bool PushedRows::sentAsChanged(qint64 id) const
{
    const auto it = m_rows.constFind(id);
    return it != m_rows.cend() && it->status == Bill::kStatusChanged;
}

bool PushedRows::unchanged(qint64 id, const RowSource& rows) const
{
    const auto it = m_rows.constFind(id);
    return it != m_rows.cend() && it->image == image(rows);
}

QByteArray PushedRows::image(const RowSource& rows)
{
    QByteArray out;
    out.reserve(512);
    const int columns = rows.columnCount();
    for (int c = 0; c < columns; ++c) {
        const RowSource::Kind kind = rows.kind(c);
        // The kind byte keeps NULL apart from an empty text.
        out.append(static_cast<char>(kind));
        switch (kind) {
        case RowSource::Kind::Null:
            break;
        case RowSource::Kind::Integer:
            appendRaw(out, rows.integer(c));
            break;
        case RowSource::Kind::Real:
            // The bits, so that no two different values compare equal.
            appendRaw(out, rows.real(c));
            break;
        case RowSource::Kind::Text:
            appendSized(out, rows.utf8(c));
            break;
        case RowSource::Kind::Blob:
            appendSized(out, rows.value(c).toByteArray());
            break;
        }
    }
    return out;
}

} // namespace zv
