/*
 * Registers screenshot cases for the budget page and the category chooser sheet, with nobody
 * signed in. The budget cases build the page for a fixed period and wait for its first load; all
 * but the empty month then hand a sample set to its state. Month and year use the same sample,
 * multiplied by a scale. The chooser cases take another path: they store a category tree in the
 * database, open the sheet over a backdrop and let it load the tree itself. The account and book
 * manager are reset before either the page or the sheet is made.
 */
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "model/budget/budget_set_v2.h"
#include "model/filter/date_filter.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/budget/budget_manage_page.h"
#include "ui/budget/budget_manage_state.h"
#include "ui/category/base_presenter.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/kit/base_page.h"
#include "ui/kit/leave_guard.h"
#include "ui/kit/show_sheet.h"
#include "i18n/s.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

bool chinese(const ScreenshotContext& context)
{
    return context.language.startsWith(QLatin1String("zh"));
}

Category budgetCat(qint64 id, const QString& name, qint64 parentId = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    // The default book has the id -1, and the chooser is opened with the same id, so it finds
    // these categories.
    c.bookId = -1;
    // Sorting by id makes the display order follow the order in which the samples are numbered.
    c.sort = int(id);
    c.parentid = parentId;
    // The level follows from the parent: lunch with parent 1 gets level 2, while food with the
    // default parent of -1 gets level 1.
    c.level = parentId > 0 ? 2 : 1;
    return c;
}

UserBudget categoryBudget(const DateFilter& period, const Category& category, double limit, double used,
                          int count)
{
    // The period is stored as a type plus a type text. A period that has no such text gives an
    // empty string.
    UserBudget b = UserBudget::newCategoryBudget(QString(), -1, UserBudget::buildTypeByFilter(period),
                                                 UserBudget::buildTypeInfo(period).value_or(QString()), limit,
                                                 category, used, count);
    // Derived from the category, so ids stay distinct within a set: food (1) gets 9001 and lunch
    // (11) gets 9011. The total takes 9000, which no category with a positive id can reach.
    b.budgetid = 9000 + category.id.value_or(0);
    return b;
}

/// A total budget with three category budgets, one with two sub-category budgets.
BudgetSetV2 sampleSet(const DateFilter& period, bool zh, double scale)
{
    const Category food = budgetCat(1, zh ? QStringLiteral("餐饮") : QStringLiteral("Food and dining"));
    // The parent id 1 is the id of food, which is what makes lunch and coffee its sub-categories.
    const Category lunch = budgetCat(11, zh ? QStringLiteral("午餐") : QStringLiteral("Lunch"), 1);
    const Category coffee = budgetCat(12, zh ? QStringLiteral("咖啡") : QStringLiteral("Coffee"), 1);
    const Category transport = budgetCat(2, zh ? QStringLiteral("交通") : QStringLiteral("Transport"));
    const Category travel = budgetCat(3, zh ? QStringLiteral("旅行") : QStringLiteral("Travel"));
    // Amounts are multiplied by `scale` but record counts are not. In the year case the limit is
    // 144000, and a budget's used share stays the same as in the month.
    UserBudget total = UserBudget::newFullBudget(period, 12000 * scale);
    total.budgetid = 9000;
    total.used = 8123.45 * scale;
    total.notBudgetUsed = 560 * scale;
    // The rows cover different states: food is below its limit, lunch is over it with 1020 of 900,
    // transport is unused and travel has used exactly its 5000.
    QList<UserBudget> list{total,
                           categoryBudget(period, food, 3000 * scale, 2450.5 * scale, 38),
                           categoryBudget(period, lunch, 900 * scale, 1020 * scale, 21),
                           categoryBudget(period, coffee, 300 * scale, 120 * scale, 9),
                           categoryBudget(period, transport, 800 * scale, 0, 0),
                           categoryBudget(period, travel, 5000 * scale, 5000 * scale, 3)};
    BudgetSetV2 set;
    set.refresh(list, period);
    return set;
}

std::unique_ptr<QWidget> buildPage(const DateFilter& period)
{
    // Clears whatever account is still set before the book manager is initialised. As nothing here
    // signs a user in, the window needs no cleanup object.
    AccountManager::instance().resetForTest();
    BookManager::instance().init();
    return hostPage(BasePage::create<BudgetManagePage>(period));
}

std::unique_ptr<QWidget> buildEmptyMonth(const ScreenshotContext&)
{
    return buildPage(DateFilter::create(2026, 11));
}

std::unique_ptr<QWidget> buildMonth(const ScreenshotContext&)
{
    return buildPage(DateFilter::create(2026, 11));
}

std::unique_ptr<QWidget> buildYear(const ScreenshotContext&)
{
    // A month of -1 makes the filter cover the whole year.
    return buildPage(DateFilter::create(2026, -1));
}

/// After the page's own first load, the sample set as if read from the table.
void fill(QWidget* window, const ScreenshotContext& context, double scale)
{
    auto* page = window->findChild<BudgetManagePage*>();
    QVERIFY(page);
    // The page's own load has to be over first; if it finished later, its result could replace the
    // sample set.
    QTRY_VERIFY(page->state()->isLoaded());
    // The period is read back from the page, so the budget rows, the set and the call below all
    // use the filter that the page is showing.
    const DateFilter period = page->state()->filter();
    page->state()->onGetData(std::make_shared<BudgetSetV2>(sampleSet(period, chinese(context), scale)), false,
                             false, period);
    QTest::qWait(20);
}

// For the empty month: waits for the page's own load and adds no data.
void waitLoaded(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<BudgetManagePage*>();
    QVERIFY(page);
    QTRY_VERIFY(page->state()->isLoaded());
    QTest::qWait(20);
}

void fillMonth(QWidget* window, const ScreenshotContext& context)
{
    fill(window, context, 1);
}

void fillYear(QWidget* window, const ScreenshotContext& context)
{
    fill(window, context, 12);
}

/// A total typed and not saved, then the page asked to go: the question.
void fillMonthAndLeave(QWidget* window, const ScreenshotContext& context)
{
    fill(window, context, 1);
    auto* page = window->findChild<BudgetManagePage*>();
    // The sample's total limit is 12000, so 15000 is a real change and leaves the page with
    // something unsaved.
    QVERIFY(page->state()->setFullLimit(15000));
    QVERIFY(page->hasUnsavedChanges());
    // The guard has to refuse at once. It keeps the page in place with its question open, and that
    // is what gets pictured.
    QVERIFY(!LeaveGuard::mayLeave(page, {}));
    QTest::qWait(50);
}

/// The default book's spending tree, stored for nobody signed in.
void seedChooserCategories(bool zh)
{
    const QStringList tops = zh ? QStringList{"餐饮", "交通", "购物", "居家", "旅行"}
                                : QStringList{"Food and dining", "Transport", "Shopping", "Home", "Travel"};
    const QStringList subs =
        zh ? QStringList{"早餐", "午餐", "晚餐"} : QStringList{"Breakfast", "Lunch", "Dinner"};
    QList<Category> tree;
    // Top categories get ids from 9300 to 9304, and sub-categories get 9400 to 9402 with 9300 as
    // their parent. The two ranges must not meet, or ids would repeat.
    for (int i = 0; i < tops.size(); ++i)
        tree.append(budgetCat(9300 + i, tops.at(i)));
    QList<Category> first;
    for (int i = 0; i < subs.size(); ++i)
        first.append(budgetCat(9400 + i, subs.at(i), 9300));
    // Only the first category, food, gets children, matching the parent id given to them above.
    tree.first().subList = first;
    // A failed save is merely logged here; the item count that `openChooser` waits for is the
    // check that can fail the case.
    if (!BasePresenter().saveList(tree, Category::kTypeSpend, true))
        qWarning("screenshot categories not stored");
}

void openChooser(QWidget* window, const ScreenshotContext& context, bool withBooks)
{
    // The reset comes before the tree is stored, so that the rows are saved and later read with
    // the same signed-out account.
    AccountManager::instance().resetForTest();
    BookManager::instance().init();
    seedChooserCategories(chinese(context));
    openSheet(hostTop(window), [withBooks](QWidget*) -> QWidget* {
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_category();
        options.bookId = -1;
        options.depth = 2;
        // The one option in which the two chooser cases differ.
        options.bookSwitching = withBooks;
        return BasePage::create<ChooseCategorySheetWidget>(std::move(options));
    });
    ChooseCategorySheetWidget* sheet = nullptr;
    QTRY_VERIFY((sheet = window->findChild<ChooseCategorySheetWidget*>()) != nullptr);
    // Five top categories and three sub-categories make 8 items, so a change to the sample tree
    // has to be carried over to this number.
    QTRY_COMPARE(sheet->itemCount(), 8);
    QTest::qWait(50);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("budget_page_empty_month"), buildEmptyMonth, waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("budget_page_month_categories"), buildMonth, fillMonth});
ZV_SCREENSHOT_CASE({QStringLiteral("budget_page_year"), buildYear, fillYear});
ZV_SCREENSHOT_CASE({QStringLiteral("budget_page_leave_unsaved"), buildMonth, fillMonthAndLeave});
// The plain backdrop is enough as a builder, because `openChooser` resets the account and stores
// its rows itself.
ZV_SCREENSHOT_CASE({QStringLiteral("category_chooser_sheet"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext& context) {
                        openChooser(window, context, false);
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("category_chooser_sheet_books"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext& context) {
                        openChooser(window, context, true);
                    }});
