#include "db/card_dao.h"

namespace zv {

DbResult<void> CardDao::reOrder(QList<Card>& cards) const
{
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i].sort = static_cast<int>(i);
    return saveAll(cards);
}

} // namespace zv
