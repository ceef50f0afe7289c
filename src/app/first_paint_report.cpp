#include "app/first_paint_report.h"

#include "db/asset_dao.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/detail/asset_detail_list_view.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <ctime>
#include <optional>

namespace zv {

namespace {

QString g_reportFile;
bool g_exitAfter = false;
std::optional<qint64> g_account;
QByteArray g_line;
bool g_homePainted = false;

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

/// An account's details list whose viewport holds rows besides its header and spacer.
bool isFilledAccountList(QObject* receiver)
{
    auto* viewport = qobject_cast<QWidget*>(receiver);
    auto* list = viewport ? qobject_cast<AssetDetailListView*>(viewport->parentWidget()) : nullptr;
    return list && list->viewport() == viewport && list->positionCount() > 2;
}

void writeReport(bool quit)
{
    QFile file(g_reportFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(g_line + '\n');
    if (quit)
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

/// Opens the account's details page from the painted home list, as a tap does.
bool openAccount(QObject* homeList)
{
    auto* context = qobject_cast<QWidget*>(homeList);
    const DbResult<std::optional<Asset>> found = AssetDao().findById(*g_account);
    if (!context || !found || !found.value())
        return false;
    g_line += ' ' + QByteArray::number(monotonicNs());
    AssetHelper::gotoDetails(context, *found.value());
    return true;
}

} // namespace

void FirstPaintReport::installFromEnvironment()
{
    g_reportFile = qEnvironmentVariable("ZELVIK_REPORT_FIRST_PAINT");
    g_exitAfter = qEnvironmentVariable("ZELVIK_EXIT_AFTER_FIRST_PAINT") == QLatin1String("1");
    bool ok = false;
    const qint64 account = qEnvironmentVariable("ZELVIK_OPEN_ACCOUNT").toLongLong(&ok);
    g_account = ok ? std::optional<qint64>(account) : std::nullopt;
    // Installed again, it starts again: the next filled month list reports.
    g_line.clear();
    g_homePainted = false;
    s_active = !g_reportFile.isEmpty();
}

void FirstPaintReport::afterPaint(QObject* receiver)
{
    if (!s_active)
        return;
    if (!g_homePainted) {
        if (!isFilledMonthList(receiver))
            return;
        g_homePainted = true;
        g_line = QByteArray::number(monotonicNs());
        // The page opens from the event loop, after the home's frame is done.
        if (g_account) {
            QTimer::singleShot(0, receiver, [list = QPointer<QObject>(receiver)] {
                if (!list || !openAccount(list)) {
                    s_active = false;
                    writeReport(g_exitAfter);
                }
            });
            return;
        }
        s_active = false;
        writeReport(g_exitAfter);
        return;
    }
    if (!g_account || !isFilledAccountList(receiver))
        return;
    s_active = false;
    g_line += ' ' + QByteArray::number(monotonicNs());
    writeReport(g_exitAfter);
}

} // namespace zv
