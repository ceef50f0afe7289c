/*
 * Registers pictures of the repeat-rule picker, the bill money dialog and a form of bill-flag
 * rows. A case names a builder for the window and a step that acts on that window. The picker and
 * dialog cases start from hostBackdrop and open their subject from the page hostTop returns, so it
 * shows inside the window. The flag rows are a page of their own, so that case has its own builder
 * and an empty step.
 */
#include "model/bill.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/cycle/bill_flag_setting_widget.h"
#include "ui/cycle/repeattask/widget/bill_money_input_dialog.h"
#include "ui/cycle/repeattask/widget/repeat_task_repeat_picker.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_sheet.h"

#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// A form of bill-flag rows, one per tag.
class RepeatFlagRowsPage final : public BasePage
{
public:
    explicit RepeatFlagRowsPage(Key key) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        // 3 holds both of the bits that 1 and 2 hold singly. The last row has no value at all,
        // which is a different input from 0.
        for (const std::optional<int>& flags :
             {std::optional<int>(3), std::optional<int>(1), std::optional<int>(2), std::optional<int>()})
            column->addWidget(new BillFlagSettingWidget(flags, Bill::kSpend, {}, this));
        // Takes the spare height, so the rows keep together at the top.
        column->addStretch(1);
    }
};

std::unique_ptr<QWidget> buildRepeatFlagRows(const ScreenshotContext&)
{
    return hostPage(BasePage::create<RepeatFlagRowsPage>());
}

// The form of values follows type: none for day, plain numbers for week, month and bystep,
// month-day pairs such as 2-14 for year. The lambda copies rule, so it does not depend on this
// function's locals when the sheet builds the picker.
void openRepeatPicker(QWidget* window, const QString& type, const QStringList& values)
{
    RepeatConfig rule;
    rule.type = type;
    rule.value = values;
    // As tall as it needs, as the editor opens it.
    SheetOptions options;
    options.isFullHeight = true;
    openSheet(
        hostTop(window), [rule](QWidget*) { return new RepeatTaskRepeatPicker(rule, {}); }, options);
}

// The pair is ordered total, then fee. The dialog that show returns is dropped here; a case that
// goes on to use it calls show itself, as repeat_money_tips does.
void openMoneyDialog(QWidget* window, int billType, double total, double fee)
{
    BillMoneyInputDialog::show(hostTop(window), billType, {total, fee}, {});
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("repeat_picker_day"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        openRepeatPicker(w, QStringLiteral("day"), {});
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_picker_week"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        openRepeatPicker(w, QStringLiteral("week"), {"1", "3", "5"});
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_picker_month"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        // 32 is past the longest month, so the picker is given a value that is no
                        // calendar day next to the real 31.
                        openRepeatPicker(w, QStringLiteral("month"), {"1", "15", "31", "32"});
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_picker_year"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        // 6-1 comes last, out of calendar order, so the picker is given an
                        // unsorted list.
                        openRepeatPicker(w, QStringLiteral("year"), {"2-14", "3-15", "10-1", "12-31", "6-1"});
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_picker_bystep"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        openRepeatPicker(w, QStringLiteral("bystep"), {"30"});
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_money_dialog_transfer"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        openMoneyDialog(w, Bill::kTransfer, 1001, 1);
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_money_dialog_spending"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        openMoneyDialog(w, Bill::kSpend, 1234567.89, -5);
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_money_dialog_income"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) { openMoneyDialog(w, Bill::kIncome, 100, 0); }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_money_tips"), hostBackdrop,
                    [](QWidget* w, const ScreenshotContext&) {
                        BillMoneyInputDialog* dialog =
                            BillMoneyInputDialog::show(hostTop(w), Bill::kCreditRepay, {1000, -4}, {});
                        dialog->showTipsSheet();
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("repeat_flag_rows"), buildRepeatFlagRows, {}});
