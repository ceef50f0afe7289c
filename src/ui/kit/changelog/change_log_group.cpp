/*
 * Maps each change log group to its dot colour and its translated header. The title is built at
 * each call, so it follows the language.
 */
#include "ui/kit/changelog/change_log_group.h"

#include "i18n/s.h"

namespace zv {

QColor changeLogGroupColor(ChangeLogGroup group)
{
    switch (group) {
    case ChangeLogGroup::newlog:
        return QColor::fromRgba(0xFF25B87A);
    case ChangeLogGroup::optlog:
        return QColor::fromRgba(0xFF3792FA);
    case ChangeLogGroup::fixlog:
        return QColor::fromRgba(0xFFEB595E);
    }
    // Reached only by a value outside the enumerators, and yields an invalid colour.
    return {};
}

QString changeLogGroupTitle(ChangeLogGroup group)
{
    switch (group) {
    case ChangeLogGroup::newlog:
        return QStringLiteral("🎉") + S::change_log_type_add();
    case ChangeLogGroup::optlog:
        return QStringLiteral("🌻") + S::change_log_type_optimized();
    case ChangeLogGroup::fixlog:
        return QStringLiteral("🐞") + S::change_log_type_fixed();
    }
    return {};
}

} // namespace zv
