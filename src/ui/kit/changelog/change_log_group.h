#pragma once

#include <QColor>
#include <QString>

namespace zv {

/// The entry groups of the change log, in the order they are listed.
enum class ChangeLogGroup
{
    newlog,
    optlog,
    fixlog,
};

/// The dot colour of a group's entries: green, blue, red.
QColor changeLogGroupColor(ChangeLogGroup group);
/// The group's header: its emoji followed by its name in the current language.
QString changeLogGroupTitle(ChangeLogGroup group);

} // namespace zv
