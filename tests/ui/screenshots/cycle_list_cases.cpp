/*
 * Registers pictures of the installment and recurring-task screens, fed with fixed rows. The tab
 * cases write both tables first, host the tab page and then wait for its delayed read, so seeding
 * has to come before the page is built. The detail cases take another path: they hand one plan or
 * task straight to its page and store only the bills that share its packId. Ids drive many of the
 * derived values, such as dates and pack ids, so changing an id changes the picture.
 */
#include "db/bill_dao.h"
#include "db/installment_dao.h"
#include "db/repeat_task_dao.h"
#include "model/bill.h"
#include "model/installment.h"
#include "model/repeat_task.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/local_date_time.h"
#include "ui/cycle/installment/detail/installment_detail_page.h"
#include "ui/cycle/repeattask/detail/repeat_task_detail_page.h"
#include "ui/cycle/repeattask/list/repeat_task_list_page.h"
#include "ui/cycle/repeattask_tab_page.h"
#include "ui/kit/base_page.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The screenshots' own book, so that their bills never reach another case's lists.
constexpr qint64 kShotBook = 987'654;

// Builds a category in the screenshots' own book; only the id, name and icon vary.
Category category(qint64 id, const QString& name, const QString& icon)
{
    Category c;
    c.id = id;
    c.bookId = kShotBook;
    c.name = name;
    c.icon = icon;
    return c;
}

// Fills a task from its id so that rows differ yet stay the same on every run. The id doubles as
// the day of January 2026 on which the task was created, so it must lie between 1 and 31.
RepeatTask shotTask(qint64 id, int type, int status, double money, double fee, const QString& rule,
                    const QStringList& values, const std::optional<Category>& cat, const QString& remark)
{
    RepeatTask t;
    t.taskId = id;
    t.userId = QString();
    t.type = type;
    t.status = status;
    // Spreads the counts without another parameter: ids 1 to 4 give 3, 6, 9 and 12.
    t.count = int(id * 3 % 17);
    t.createInSec = localDateTime(2026, 1, int(id), 9, 0).toSecsSinceEpoch();
    t.packId = 880'000 + id;
    RepeatTaskData data;
    data.start = QStringLiteral("2026-01-05");
    RepeatConfig config;
    config.type = rule;
    config.value = values;
    data.repeat = config;
    data.money = money;
    data.fee = fee;
    data.category = cat;
    // An empty remark leaves the field as constructed instead of storing an empty text.
    if (!remark.isEmpty())
        data.remark = remark;
    t.data = data;
    return t;
}

// Mixes types, statuses and rules, with one task lacking a category and a daily rule lacking
// values. Keep the rent task first, because the repeat detail case takes first().
QList<RepeatTask> shotTasks()
{
    return {
        shotTask(1, 0, 1, 3200, 0, QStringLiteral("month"), {QStringLiteral("1")},
                 category(11, QStringLiteral("Rent"), QStringLiteral("cateic_zhufang.png")),
                 QStringLiteral("Flat")),
        shotTask(2, 2, 0, 500, 2.5, QStringLiteral("week"), {QStringLiteral("5")}, std::nullopt, QString()),
        shotTask(3, 1, -1, 12000, 0, QStringLiteral("month"), {QStringLiteral("25")},
                 category(12, QStringLiteral("Salary"), QStringLiteral("cateic_gongzi.png")), QString()),
        shotTask(4, 0, 1, 99.9, -10, QStringLiteral("day"), {},
                 category(13, QStringLiteral("Coffee"), QStringLiteral("cateic_yinshi.png")),
                 QStringLiteral("Morning coffee on the way"))};
}

// Derives what is left of a plan from its progress. The total must not be zero, as it is the
// divisor, and the id sets the start month, so it may run from 1 to 11.
Installment shotPlan(qint64 id, int status, int count, int total, double money, double fee, int inCount)
{
    Installment p = Installment::newInstance();
    p.dataId = id;
    p.userid = QString();
    p.name = QStringLiteral("Plan ") + QString::number(id);
    p.status = status;
    // Plan 1 starts on 18 February 2026, plan 2 on 18 March, and so on.
    p.startInSec = localDateTime(2026, int(id) + 1, 18, 10, 0).toSecsSinceEpoch();
    p.createInSec = p.startInSec;
    p.count = count;
    p.totalCount = total;
    p.totalMoney = money;
    p.totalFee = fee;
    // A finished plan owes nothing; otherwise the unpaid share of the periods remains. Plan 1 has
    // 3 of 12 paid, so 8999 * 9 / 12 leaves 6749.25 and the fee 540 * 9 / 12 leaves 405. The
    // double comes first in the product, which keeps the division from being cut to whole numbers.
    p.money = status == Installment::kStatusDone ? 0 : money * (total - count) / total;
    p.fee = status == Installment::kStatusDone ? 0 : fee * (total - count) / total;
    p.inCount = inCount;
    p.packId = 890'000 + id;
    p.data->asset = QStringLiteral("Visa Platinum");
    // Odd ids get a category, 21 for plan 1 and 23 for plan 3; even ones keep what newInstance()
    // gave them, so the list shows both kinds of row.
    if (id % 2)
        p.data->category = category(20 + id, QStringLiteral("Digital"), QStringLiteral("cateic_shuma.png"));
    return p;
}

QList<Installment> shotPlans()
{
    return {shotPlan(1, 1, 3, 12, 8999, 540, 1), shotPlan(2, -1, 6, 6, 1200, 0, 1),
            shotPlan(3, 1, 1, 24, 23456.78, 1234.5, 0), shotPlan(4, -3, 0, 3, 300, 9, 1)};
}

// Both saves run in the empty case as well, with empty lists and the same flag, and their results
// are dropped.
void seedLists(bool withRows)
{
    (void)RepeatTaskDao().saveAll(withRows ? shotTasks() : QList<RepeatTask>(), true);
    (void)InstallmentDao().saveAll(withRows ? shotPlans() : QList<Installment>(), true);
}

// Seeds before creating the page, since the page reads the tables on its own timer. Tab 0 shows
// the installments and tab 1 the recurring tasks.
std::unique_ptr<QWidget> buildTab(int tab, bool withRows)
{
    seedLists(withRows);
    return hostPage(BasePage::create<RepeatTaskTabPage>(tab));
}

// Gives null when the hosted widget is not the tab page, so callers check before use.
RepeatTaskTabPage* tabOf(QWidget* window)
{
    return qobject_cast<RepeatTaskTabPage*>(hostTop(window));
}

void waitForLists(QWidget*, const ScreenshotContext&)
{
    // The lists read their tables 250 ms after the page.
    QTest::qWait(400);
}

// Stores one bill a month from September 2026 on, so count may be at most 4 before the month runs
// past December.
void seedPackBills(qint64 packId, int count)
{
    for (int i = 0; i < count; ++i) {
        Bill b;
        // Ids stay distinct between packs as long as a pack has no more than ten bills: pack
        // 890001 gets 8900010, 8900011 and 8900012. They are the same on each run, hence
        // insertOrReplace below.
        b.id = packId * 10 + i;
        b.userid = QString();
        b.bookId = kShotBook;
        b.type = Bill::kSpend;
        b.money = 774.92;
        b.status = 1;
        b.time = localDateTime(2026, 9 + i, 18, 10, 0).toSecsSinceEpoch();
        b.packId = packId;
        b.remark = QStringLiteral("Period ") + QString::number(i + 1);
        (void)BillDao().insertOrReplace(b);
    }
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("cycle_tab_installments"),
                    [](const ScreenshotContext&) { return buildTab(0, true); }, waitForLists});
ZV_SCREENSHOT_CASE({QStringLiteral("cycle_tab_recurring"),
                    [](const ScreenshotContext&) { return buildTab(1, true); }, waitForLists});
ZV_SCREENSHOT_CASE({QStringLiteral("cycle_tab_empty"),
                    [](const ScreenshotContext&) { return buildTab(0, false); }, waitForLists});
ZV_SCREENSHOT_CASE({QStringLiteral("cycle_sort_menu"),
                    [](const ScreenshotContext&) { return buildTab(1, true); },
                    [](QWidget* w, const ScreenshotContext& c) {
                        // The list has to be filled before the menu is opened over it.
                        waitForLists(w, c);
                        RepeatTaskTabPage* tab = tabOf(w);
                        if (!tab || !tab->repeatTaskList()->sortButton())
                            return;
                        // The pop-up drawn inside the window, where the picture is taken.
                        QMenu* menu = tab->repeatTaskList()->openSortMenu();
                        menu->hide();
                        menu->setWindowFlags(Qt::Widget);
                        // Changing the parent hides a widget even if it was visible, so show() has
                        // to follow once the menu is in place.
                        menu->setParent(w);
                        // The height is read just below, so the menu must take its final size
                        // first.
                        menu->adjustSize();
                        QWidget* anchor = tab->repeatTaskList()->sortButton();
                        const QPoint at = anchor->mapTo(w, QPoint(0, -menu->height() - 8));
                        // The menu sits 8 pixels above the button. With the button at y 700 and a
                        // menu 200 high it lands at 492; at y 150 the result would be -58, and
                        // qMax holds it at the window's top edge.
                        menu->move(at.x(), qMax(0, at.y()));
                        menu->show();
                        menu->raise();
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("cycle_installment_detail"), [](const ScreenshotContext&) {
                        // Three periods are paid, and three bills are stored under the plan's
                        // packId to match. The plan itself goes to the page and is not saved;
                        // shotPlan() sets packId, so it can be dereferenced.
                        const Installment plan = shotPlan(1, 1, 3, 12, 8999, 540, 1);
                        seedPackBills(*plan.packId, 3);
                        return hostPage(BasePage::create<InstallmentDetailPage>(plan));
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("cycle_repeat_detail"), [](const ScreenshotContext&) {
                        const RepeatTask task = shotTasks().first();
                        seedPackBills(*task.packId, 2);
                        return hostPage(BasePage::create<RepeatTaskDetailPage>(task));
                    }});
