#pragma once

#include <QList>
#include <QString>

namespace zv::test {

/// Findings of the screenshot checks that are known and being mended
/// elsewhere. TEMPORARY: each entry names a case and a check whose findings
/// are reported as warnings instead of failing the case, until the mend
/// lands; the entry is then removed (the run warns about entries whose case
/// passes the check again).
class ScreenshotPending final
{
public:
    ScreenshotPending() = delete;

    struct Entry
    {
        QString caseName;
        /// The check's name, as the runner reports it ("figure cut").
        QString check;
        /// The widths it applies to; empty for every width.
        QList<int> widths{};
        /// "en" or "zh"; empty for both.
        QString language{};
        /// The review row and who mends it.
        QString why{};
    };

    /// The entry that covers the finding, or null.
    static const Entry* find(const QString& caseName, const QString& check, int width,
                             const QString& language);
    static const QList<Entry>& entries();
};

} // namespace zv::test
