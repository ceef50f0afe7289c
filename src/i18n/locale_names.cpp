/*
 * Turns one locale name into the less specific names a table may be filed under. Both conversions
 * split at the separator that separatorIndex finds, and verified tries their results against the
 * caller's test.
 */
#include "i18n/locale_names.h"

namespace zv {

qsizetype LocaleNames::separatorIndex(const QString& name)
{
    const auto isSeparator = [](QChar c) { return c == u'-' || c == u'_'; };
    if (name.size() < 3)
        return -1;
    if (isSeparator(name.at(2)))
        return 2;
    // A three-character name such as "yue" has no index 3, so it must leave before the next
    // access.
    if (name.size() < 4)
        return -1;
    if (isSeparator(name.at(3)))
        return 3;
    return -1;
}

QString LocaleNames::canonicalized(const QString& name)
{
    if (name == u"C")
        return QStringLiteral("en_ISO");
    if (name.size() <= 4)
        return name;
    const qsizetype sep = separatorIndex(name);
    if (sep < 0)
        return name;
    QString region = name.mid(sep + 1);
    // "en-us" has the region "us", which becomes "US"; in "zh_Hans_CN" the rest is "Hans_CN",
    // seven characters, and keeps its case.
    if (region.size() < 4)
        region = region.toUpper();
    return name.left(sep) + u'_' + region;
}

QString LocaleNames::shortName(const QString& name)
{
    if (name == u"invalid")
        return QStringLiteral("in");
    if (name.size() < 2)
        return name;
    const qsizetype sep = separatorIndex(name);
    if (sep < 0)
        return name.size() < 4 ? name.toLower() : name;
    return name.left(sep).toLower();
}

std::optional<QString> LocaleNames::verified(const QString& name,
                                             const std::function<bool(const QString&)>& exists)
{
    if (exists(name))
        return name;
    // Order matters: the more specific name wins, so "zh-cn" tries "zh_CN" before "zh".
    for (const QString& candidate : {canonicalized(name), shortName(name), QStringLiteral("fallback")}) {
        if (exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace zv
