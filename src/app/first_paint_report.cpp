#include "app/first_paint_report.h"

#include "ui/home/mainbilllist/month_bill_list_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <ctime>

namespace zv {

namespace {

QString g_reportFile;
bool g_exitAfter = false;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// A month list whose viewport holds at least one bill row or group header.
bool isFilledMonthList(QObject* receiver)
{
    auto* viewport = qobject_cast<QWidget*>(receiver);
    auto* list = viewport ? qobject_cast<MonthBillListView*>(viewport->parentWidget()) : nullptr;
    if (!list || list->viewport() != viewport)
        return false;
    return list->positionCount() > list->itemCount() + (list->hasFooter() ? 1 : 0);
}

} // namespace

void FirstPaintReport::installFromEnvironment()
{
    g_reportFile = qEnvironmentVariable("ZELVIK_REPORT_FIRST_PAINT");
    g_exitAfter = qEnvironmentVariable("ZELVIK_EXIT_AFTER_FIRST_PAINT") == QLatin1String("1");
    s_active = !g_reportFile.isEmpty();
}

void FirstPaintReport::afterPaint(QObject* receiver)
{
    if (!s_active || !isFilledMonthList(receiver))
        return;
    const qint64 at = monotonicNs();
    s_active = false;
    QFile file(g_reportFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(at) + '\n');
    if (g_exitAfter)
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

} // namespace zv
