#include "db/db_log.h"

namespace zv {

Q_LOGGING_CATEGORY(lcDb, "zv.db")

} // namespace zv
