#pragma once

#include "db/base_dao.h"
#include "model/grace_period_disable.h"

namespace zv {

/// The credit cards whose grace-period reminder is switched off, in
/// "grace_period_disable", replaced as a whole (`saveAll` with clearing first).
class GracePeriodDisableDao final : public BaseDao<GracePeriodDisable>
{
public:
    GracePeriodDisableDao() : BaseDao(QStringLiteral("grace_period_disable")) {}
};

} // namespace zv
