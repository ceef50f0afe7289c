#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zv {

/// The locale-name rules shared by the text loader and the table registry.
/// Names are language, optional script and optional region joined by "_" or
/// "-" ("zh", "zh_CN", "en-us", "zh_Hans_CN").
class LocaleNames final
{
public:
    /// "C" becomes "en_ISO"; a name of four characters or fewer stays; a name
    /// with "-" or "_" as its third or fourth character becomes the part
    /// before it, "_" and the part after it, the latter upper-cased when it is
    /// shorter than four characters ("en-us" -> "en_US", "zh_Hans_CN" stays);
    /// any other name stays.
    static QString canonicalized(const QString& name);
    /// The language part: the part before a "-" or "_" at the third or fourth
    /// character, lower-cased; a name of two or three characters without one,
    /// lower-cased; anything else unchanged; "invalid" gives "in".
    static QString shortName(const QString& name);
    /// The first of the name, its canonical form, its language part and
    /// "fallback" that passes the test; nothing when none does.
    static std::optional<QString> verified(const QString& name,
                                           const std::function<bool(const QString&)>& exists);

private:
    /// Index of a "-" or "_" at the third or fourth character, or -1.
    static qsizetype separatorIndex(const QString& name);
};

} // namespace zv
