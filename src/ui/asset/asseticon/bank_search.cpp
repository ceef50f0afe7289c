#include "ui/asset/asseticon/bank_search.h"

#include "db/bank_dao.h"

#include <QDebug>

namespace zv {

void BankSearch::setFullList(const QList<Bank>& banks)
{
    m_full = banks;
    if (fieldText().isEmpty())
        show(m_full);
}

bool BankSearch::search(const QString& text)
{
    if (text.isEmpty()) {
        show(m_full);
        return true;
    }
    const DbResult<QList<Bank>> found = BankDao().search(text);
    if (!found.ok()) {
        qWarning() << "bank search failed:" << found.error();
        return false;
    }
    // The user has typed on meanwhile: this answer is for an older text.
    if (fieldText() != text)
        return false;
    show(found.value());
    return true;
}

void BankSearch::show(const QList<Bank>& banks)
{
    m_shown = banks;
    if (onShownChanged)
        onShownChanged();
}

} // namespace zv
