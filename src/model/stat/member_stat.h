#pragma once

#include "model/stat/base_stat.h"

#include <QString>

namespace zv {

/// The bills one member of a book recorded.
class MemberStat final : public BaseStat
{
public:
    QString userid;
    QString userName;
};

} // namespace zv
