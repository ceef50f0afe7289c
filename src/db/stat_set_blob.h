#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zv {

class RowSource;
class StatSet;

/// A StatSet as the kept statistics store it: one value holding only the
/// fields that are not zero, each as its position in StatSet::fields() (one
/// byte) and its value (a double in little-endian order; counts are whole
/// numbers in it).
///
/// A kept row has a handful of such fields out of some fifty, and SQLite
/// reads a row's columns one at a time: one value instead of a column per
/// field is what keeps a reading of many kept rows short.
///
/// The positions follow StatSet::fields(): a change of those fields changes
/// BillDerivedSchema::kFormat, so rows of the old order are counted again.
class StatSetBlob final
{
public:
    static QByteArray pack(const StatSet& stat);
    /// Sets every field of `stat` from the bytes (those not named to zero);
    /// false when they are not such a value.
    static bool unpack(QByteArrayView bytes, StatSet& stat);
    /// The kept figures of column `c` of a row: such a value, or NULL for
    /// none; false when the column holds something else.
    static bool unpackColumn(const RowSource& rows, int c, StatSet& stat);
};

} // namespace zv
