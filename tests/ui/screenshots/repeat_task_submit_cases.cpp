/*
 * Registers pictures of the repeat-task submit page: blank, filled from a transfer task, and with
 * its end, type or time sheet open. Where a case needs a book or assets, its builder sets them on
 * the presenter's state and emits changed before hostPage wraps the page. The sheet cases then
 * look the page up in the finished window and call the method that opens the sheet.
 */
#include "model/bill.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_page.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_presenter.h"
#include "ui/kit/base_page.h"

using namespace zv;
using namespace zv::test;

namespace {

// Searches the whole widget tree, since the page sits inside the navigator and not directly under
// the window. The callers use the result unchecked, so the window must come from a builder here
// that hosts this page.
RepeatTaskSubmitPage* submitPage(QWidget* window)
{
    return window->findChild<RepeatTaskSubmitPage*>();
}

std::unique_ptr<QWidget> buildNew(const ScreenshotContext&)
{
    return hostPage(BasePage::create<RepeatTaskSubmitPage>(std::nullopt));
}

/// A monthly transfer of 1001 with a fee of 1, as the list row gives it.
RepeatTask transferTask()
{
    RepeatTask task;
    task.taskId = 9100001;
    task.userId = QStringLiteral("8201");
    task.type = Bill::kTransfer;
    task.status = RepeatTask::kStatusSuspended;
    task.count = 3;
    task.packId = 9100002;
    RepeatTaskData data;
    data.start = QStringLiteral("2026-01-15");
    RepeatConfig rule;
    rule.type = QStringLiteral("month");
    rule.value = {QStringLiteral("15"), QStringLiteral("32")};
    data.repeat = rule;
    RepeatEnd end;
    end.date = QStringLiteral("2026-12-31");
    end.count = -1;
    data.end = end;
    // These three ids must match the assets 1 and 2 and the book 6 that buildTransfer sets.
    data.fromid = 1;
    data.targetid = 2;
    data.bookId = 6;
    // The amount is kept without the fee: 1000 plus the fee of 1 gives the total of 1001.
    data.money = 1000;
    data.fee = 1;
    // Hour and minute carry no leading zeros, so the page is given 9:5 and not 09:05.
    data.time = QStringLiteral("9:5");
    data.remark = QStringLiteral("Savings for the holiday trip");
    task.data = data;
    return task;
}

std::unique_ptr<QWidget> buildTransfer(const ScreenshotContext&)
{
    auto* page = BasePage::create<RepeatTaskSubmitPage>(transferTask());
    // A reference, so the setters below change the presenter's own state and not a copy.
    RepeatTaskSubmitState& state = page->presenter().state();
    Book book(6, QStringLiteral("8201"));
    book.name = QStringLiteral("Household");
    state.setBook(book);
    Asset from;
    from.assetId = 1;
    from.name = QStringLiteral("Salary card");
    state.setFromAsset(from);
    Asset target;
    target.assetId = 2;
    target.name = QStringLiteral("Savings account");
    target.currency = QStringLiteral("USD");
    state.setTargetAsset(target);
    // Emitted after the book and both assets are set, so whatever listens reads the complete
    // state.
    Q_EMIT page->presenter().changed();
    return hostPage(page);
}

/// A spending template with its book, so the type sheet opens.
std::unique_ptr<QWidget> buildWithBook(const ScreenshotContext&)
{
    auto* page = BasePage::create<RepeatTaskSubmitPage>(std::nullopt);
    Book book(6, QStringLiteral("8201"));
    book.name = QStringLiteral("Household");
    page->presenter().state().setBook(book);
    Q_EMIT page->presenter().changed();
    return hostPage(page);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("repeat_task_submit_new"), buildNew, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_task_submit_transfer_fee"), buildTransfer, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_task_submit_end_sheet"), buildNew,
                    [](QWidget* w, const ScreenshotContext&) { submitPage(w)->showRepeatEnd(); }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_task_submit_type_sheet"), buildWithBook,
                    [](QWidget* w, const ScreenshotContext&) { submitPage(w)->showTypePicker(); }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_task_submit_time_sheet"), buildTransfer,
                    [](QWidget* w, const ScreenshotContext&) { submitPage(w)->showTimePicker(); }});
