#pragma once

#include <QStringList>

#include <functional>

namespace zv::server {

/// How much of an uploaded file the import reads, whatever its kind. A file
/// within the upload size can still unpack into far more rows, texts or
/// nesting than any export holds; reading stops at the first bound passed,
/// and the file is refused with that bound named, before the service's
/// memory or time runs away.
struct ImportReadLimits
{
    /// Rows after the header row: the bills of one file.
    static constexpr int kMaxRows = 200'000;
    /// The rows, shared texts, cells (the empty ones left of a cell
    /// included) and element nesting of a workbook's parts.
    static constexpr int kMaxSheetRows = 1'048'576;
    static constexpr int kMaxTexts = 2'000'000;
    static constexpr qsizetype kMaxTextChars = 32LL * 1024 * 1024;
    static constexpr qint64 kMaxCells = 10'000'000;
    static constexpr int kMaxDepth = 32;

    enum class Bound {
        None,
        Rows,  // more than kMaxRows rows after the header, or kMaxSheetRows in a sheet
        Texts, // more than kMaxTexts shared texts or kMaxTextChars characters of them
        Cells, // more than kMaxCells cells
        Depth  // elements nested deeper than kMaxDepth
    };

    /// Hears each row a reader gives, in order; answers false to stop the reading.
    using RowSink = std::function<bool(const QStringList& row)>;

    /// How a workbook's reading ended: `readable` when its rows were read
    /// (or the sink stopped them), else the bound it passed, if any.
    struct Outcome
    {
        bool readable = false;
        Bound bound = Bound::None;
    };
};

} // namespace zv::server
