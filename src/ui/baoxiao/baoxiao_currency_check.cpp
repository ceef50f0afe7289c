/*
 * Finds out whether bills mix source currencies by collecting their distinct codes plus one flag
 * for bills that have none.
 */
#include "ui/baoxiao/baoxiao_currency_check.h"

#include <QSet>

namespace zv {

std::optional<QString> BaoxiaoCurrencyCheck::sourceOf(const Bill& bill)
{
    if (bill.extra && bill.extra->curr)
        return bill.extra->curr->srcSymbol.value_or(QString());
    return std::nullopt;
}

bool BaoxiaoCurrencyCheck::isMixed(const QList<Bill>& bills, const Bill* extra)
{
    QSet<QString> codes;
    bool plain = false;
    const auto note = [&](const Bill& bill) {
        if (const std::optional<QString> code = sourceOf(bill))
            codes.insert(*code);
        else
            plain = true;
    };
    for (const Bill& bill : bills)
        note(bill);
    if (extra)
        note(*extra);
    // Two USD bills and a plain one give 1 + 1 = 2, so mixed; three plain bills give 0 + 1.
    return codes.size() + (plain ? 1 : 0) >= 2;
}

} // namespace zv
