/*
 * Turns a StatSet into a run of nine-byte entries and back through the member pointers of
 * StatSet::fields(), so that a field's place in that list is its key in the bytes. A column is
 * first judged by its storage class, and only a blob is unpacked.
 */
#include "db/stat_set_blob.h"

#include "db/row_source.h"
#include "model/stat/stat_set.h"

#include <QtEndian>

#include <cstring>

namespace zv {

namespace {

constexpr qsizetype kEntrySize = 1 + qsizetype(sizeof(quint64));

} // namespace

QByteArray StatSetBlob::pack(const StatSet& stat)
{
    const std::vector<StatSet::Field>& fields = StatSet::fields();
    Q_ASSERT(fields.size() <= 256);
    QByteArray out;
    out.reserve(8 * kEntrySize);
    for (size_t i = 0; i < fields.size(); ++i) {
        const StatSet::Field& f = fields[i];
        const double value = f.money ? stat.*f.money : double(stat.*f.count);
        // -0.0 is left out with the zeros: it reads back as 0, as a REAL column kept it.
        if (value == 0)
            continue;
        // A count of 3 at position 2 becomes the bytes 02 00 00 00 00 00 00 08 40.
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        bits = qToLittleEndian(bits);
        out.append(char(quint8(i)));
        out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
    return out;
}

bool StatSetBlob::unpack(QByteArrayView bytes, StatSet& stat)
{
    const std::vector<StatSet::Field>& fields = StatSet::fields();
    // Cleared before the checks: after a false return stat holds zeros or the entries before the
    // bad one, not its old figures.
    stat = StatSet();
    // Empty bytes pass and give all zeros; 20 bytes leave a remainder of 2 and are refused.
    if (bytes.size() % kEntrySize != 0)
        return false;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    for (; at < end; at += kEntrySize) {
        const size_t i = quint8(*at);
        if (i >= fields.size())
            return false;
        quint64 bits = 0;
        // Copied, not cast, because the value starts at an odd offset and may be unaligned.
        std::memcpy(&bits, at + 1, sizeof bits);
        bits = qFromLittleEndian(bits);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        const StatSet::Field& f = fields[i];
        if (f.money)
            stat.*f.money = value;
        else
            stat.*f.count = int(value);
    }
    return true;
}

bool StatSetBlob::unpackColumn(const RowSource& rows, int c, StatSet& stat)
{
    switch (rows.kind(c)) {
    case RowSource::Kind::Blob:
        return unpack(rows.blobView(c), stat);
    case RowSource::Kind::Null:
        stat = StatSet();
        return true;
    default:
        return false;
    }
}

} // namespace zv
