#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace zv::test {

/// Switches the process's local time zone for one scope and restores the
/// previous one after, so a failing check cannot leave the zone changed for
/// the tests that follow.
class ZoneGuard final
{
public:
    explicit ZoneGuard(const char* zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        qputenv("TZ", m_old);
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    QByteArray m_old;
};

} // namespace zv::test
