#pragma once

#include "model/bill_extra.h"

#include <QByteArrayView>

namespace zv {

/// Reads a bill's "extra" text straight into its extension, without a JSON
/// document in between: building the document and reading it back was most
/// of the cost of turning a long list of rows into bills.
///
/// It takes only the texts this application writes: one JSON object with
/// the extension's own keys, each at most once; integer keys holding plain
/// integers, amounts holding JSON numbers, codes holding plain ASCII texts,
/// null where the general reading takes null, and id maps keyed by ids
/// without leading zeros. For such a text the extension is exactly what
/// BillExtra::fromJson makes of the parsed document. Any other text (an
/// unknown key, an escape, a number text where a number is expected ...) is
/// declined, and the caller reads it the general way, which also words any
/// error.
class BillExtraTextReader final
{
public:
    BillExtraTextReader() = delete;

    /// Fills `out` and answers true when the text is one it takes.
    static bool read(QByteArrayView text, BillExtra& out);
};

} // namespace zv
