/*
 * Registers three screenshot cases that show category rows and budget widgets filled with made-up
 * data. Each builder reads the language from the context, creates a GalleryPage whose fill
 * callback adds the widgets, and returns it through hostPage. The categories come from cat and
 * food, and sampleSet turns them into the budgets of one month, so the widgets are handed their
 * data directly. The three cases share settle, which waits a fixed time before the picture.
 */
#include "i18n/s.h"
#include "model/budget/budget_set_v2.h"
#include "model/category.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/budget/budget_category_widget.h"
#include "ui/budget/full_budget_widget.h"
#include "ui/category/category_choose_row.h"
#include "ui/category/category_item.h"
#include "ui/category/category_manage_card.h"
#include "ui/category/category_sort_row.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

bool chinese(const ScreenshotContext& context)
{
    return context.language.startsWith(QLatin1String("zh"));
}

Category cat(qint64 id, const QString& name, const QString& icon, qint64 parentId = -1)
{
    Category c(name, 0);
    c.id = id;
    c.bookId = 3;
    c.parentid = parentId;
    // The level follows from the parent: the default -1 gives level 1, while cat(10, "Breakfast",
    // icon, 1) gives level 2.
    c.level = parentId > 0 ? 2 : 1;
    // Cells without a picture show the name's first character; the
    // pictures themselves are the image loader's, shown elsewhere.
    Q_UNUSED(icon)
    return c;
}

// Returns category 1 with seven children, ids 10 to 16. buildCells and sampleSet pick children by
// position (0, 1 and 2), so reordering or shortening the lists changes those pictures or breaks
// the lookups.
Category food(bool zh)
{
    Category top = cat(1, zh ? QStringLiteral("餐饮") : QStringLiteral("Food"), QStringLiteral("food"));
    const QStringList subs = zh ? QStringList{"早餐", "午餐", "晚餐", "零食", "水果", "饮料", "买菜"}
                                : QStringList{"Breakfast", "Lunch", "Dinner", "Snacks", "Fruit", "Drinks", "Groceries"};
    // The list has to exist before the loop appends through it; a category from cat has none yet.
    top.subList.emplace();
    for (int i = 0; i < subs.size(); ++i)
        top.subList->append(cat(10 + i, subs.at(i), i % 3 == 2 ? QString() : QStringLiteral("food"), 1));
    return top;
}

/// A scrolling page with a bar title and a column of sections.
class GalleryPage final : public BasePage
{
public:
    // The fill callback runs once, inside this constructor, and receives the column to add to and
    // the widget to use as parent. It is not stored, so what it captures need only live until the
    // page is built.
    GalleryPage(Key key, const QString& title, const std::function<void(QVBoxLayout*, QWidget*)>& fill)
        : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ZVAppBar::Params bar;
        bar.title = title;
        layout->addWidget(new ZVAppBar(std::move(bar), this));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(12, 0, 12, 12);
        column->setSpacing(0);
        fill(column, body);
        // Added after the callback has run, so spare height gathers below the sections and they
        // stay at the top.
        column->addStretch(1);
        layout->addWidget(ScrollBehaviorAdaptive::wrap(body, Qt::Vertical, this), 1);
    }
};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setContentsMargins(4, 16, 4, 6);
    // The palette is copied, changed and set back. The hint colour is read from the theme at this
    // moment, so a label keeps the colour of the theme it was built under.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeHelper::currentTheme().hintColor);
    label->setPalette(palette);
    return label;
}

std::unique_ptr<QWidget> buildCells(const ScreenshotContext& context)
{
    const bool zh = chinese(context);
    return hostPage(BasePage::create<GalleryPage>(S::category_manage(), [zh](QVBoxLayout* column, QWidget* body) {
        const Category top = food(zh);
        column->addWidget(heading(S::choose_category(), body));
        column->addWidget(buildCategoryItemForChooseSheet(top, {}, body));
        // Children 0 and 2 are Breakfast and Dinner, so level 2 rows stand next to the level 1 row
        // above.
        column->addWidget(buildCategoryItemForChooseSheet(top.subList->at(0), {}, body));
        column->addWidget(buildCategoryItemForChooseSheet(top.subList->at(2), {}, body));
        column->addWidget(buildCategoryItemForManage(top, true, {}, body));
        const Category travel = cat(2, zh ? QStringLiteral("旅行") : QStringLiteral("Travel"), QStringLiteral("travel"));
        column->addWidget(buildCategoryItemForManage(travel, false, {}, body));
        column->addWidget(heading(S::common_sort(), body));
        column->addWidget(buildCategoryItemForSort(top, body));
        column->addWidget(buildCategoryItemForSort(travel, body));
        // This category and travel carry no sub-list, unlike top, so the sort rows cover both
        // shapes.
        column->addWidget(buildCategoryItemForSort(cat(3, zh ? QStringLiteral("其他") : QStringLiteral("Other"), {}), body));
    }));
}

// User, book 3, monthly type and the period "2025,6" are the same as in the total budget of
// sampleSet, so that the entries belong together; book 3 is also what cat writes into a category.
UserBudget categoryBudget(const Category& category, double limit, double used, int count)
{
    return UserBudget::newCategoryBudget(QStringLiteral("10086"), 3, UserBudget::kTypeMonth, QStringLiteral("2025,6"),
                                         limit, category, used, count);
}

// Covers the budget states side by side: the total is overspent by 1,456.78 (13,456.78 of 12,000),
// the food budget is partly used, Breakfast is over by 120, Lunch is untouched, travel is over by
// 1,120, and home has a seven-digit limit to try the width.
BudgetSetV2 sampleSet(bool zh)
{
    const Category top = food(zh);
    UserBudget total(3, UserBudget::kFlagTotal, 12'000, UserBudget::kTypeMonth, QStringLiteral("2025,6"),
                     QStringLiteral("10086"));
    total.used = 13'456.78;
    total.notBudgetUsed = 1'288.5;
    const Category travel = cat(2, zh ? QStringLiteral("旅行") : QStringLiteral("Travel"), QStringLiteral("travel"));
    const Category home = cat(4, zh ? QStringLiteral("居家") : QStringLiteral("Home"), QStringLiteral("home"));
    BudgetSetV2 set;
    set.refresh({total, categoryBudget(top, 3'000, 1'234.5, 23), categoryBudget(top.subList->at(0), 600, 720, 14),
                 categoryBudget(top.subList->at(1), 900, 0, 0), categoryBudget(travel, 5'000, 6'120, 3),
                 categoryBudget(home, 1'000'000, 0, 0)},
                DateFilter::create(2025, 6));
    return set;
}

std::unique_ptr<QWidget> buildTotalCard(const ScreenshotContext& context)
{
    const bool zh = chinese(context);
    return hostPage(BasePage::create<GalleryPage>(S::budget_total(), [zh](QVBoxLayout* column, QWidget* body) {
        column->addSpacing(12);
        column->addWidget(new FullBudgetWidget(sampleSet(zh), DateFilter::create(2025, 6), {}, body));
        column->addSpacing(12);
        // A default-constructed set for the same month shows the card without any budget in it.
        column->addWidget(new FullBudgetWidget(BudgetSetV2(), DateFilter::create(2025, 6), {}, body));
    }));
}

std::unique_ptr<QWidget> buildCategoryRows(const ScreenshotContext& context)
{
    const bool zh = chinese(context);
    return hostPage(BasePage::create<GalleryPage>(S::budget_total(), [zh](QVBoxLayout* column, QWidget* body) {
        column->addSpacing(12);
        const QList<UserBudget> list = sampleSet(zh).list();
        // Starting at 1 leaves out the first entry of the list. The second argument is true for
        // the last row only: with six entries, rows 1 to 5 are built and row 5 gets the flag.
        for (int i = 1; i < list.size(); ++i)
            column->addWidget(new BudgetCategoryWidget(list.at(i), i == list.size() - 1, {}, 0.35, body));
    }));
}

/// The icons are decoded off the first paint; the picture waits for them.
void settle(QWidget*, const ScreenshotContext&)
{
    // qWait keeps the event loop running, so decoded icons can arrive and be painted meanwhile; a
    // plain sleep would block them.
    QTest::qWait(400);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("category_cells"), buildCells, settle});
ZV_SCREENSHOT_CASE({QStringLiteral("budget_total_card"), buildTotalCard, settle});
ZV_SCREENSHOT_CASE({QStringLiteral("budget_category_rows"), buildCategoryRows, settle});
