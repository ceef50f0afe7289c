/*
 * Finds a key's id by binary search, which relies on the entries being sorted, and reads entries
 * by id.
 */
#include "i18n/text_catalog.h"

#include <algorithm>

namespace zv {

qsizetype TextCatalog::indexOf(QStringView key)
{
    const auto all = entries();
    const auto it = std::lower_bound(all.begin(), all.end(), key, [](const Entry& entry, QStringView k) {
        return QStringView(entry.key) < k;
    });
    // The search may stop at the next larger key, so equality is checked too.
    if (it == all.end() || QStringView(it->key) != key)
        return -1;
    return qsizetype(it - all.begin());
}

QString TextCatalog::english(qsizetype id)
{
    // The id must be a valid index; S::byKey filters out -1 first.
    const std::u16string_view text = entries()[size_t(id)].english;
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

QStringView TextCatalog::key(qsizetype id)
{
    return QStringView(entries()[size_t(id)].key);
}

} // namespace zv
