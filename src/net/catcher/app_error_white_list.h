#pragma once

#include <QString>
#include <QStringList>

namespace zv {

/// Known, harmless layout warnings of the widget toolkit that are never reported.
class AppErrorWhiteList final
{
public:
    AppErrorWhiteList() = delete;

    static QStringList prefixes();
    /// True when the error text begins with one of the ignored prefixes.
    static bool shouldIgnore(const QString& error);
};

} // namespace zv
