#pragma once

#include <QLoggingCategory>

namespace zv {

/// Debug output of the database layer (statements, openings, upgrades).
Q_DECLARE_LOGGING_CATEGORY(lcDb)

} // namespace zv
