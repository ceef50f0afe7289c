#pragma once

#include "db/base_dao.h"
#include "model/key_value.h"

namespace zv {

/// Named values of "key_value", found and deleted by "key" (for example the
/// book cover list under "book_covers").
class KVDao final : public BaseDao<KeyValue>
{
public:
    KVDao() : BaseDao(QStringLiteral("key_value"), QStringLiteral("key")) {}
};

} // namespace zv
