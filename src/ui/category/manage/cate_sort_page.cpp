/*
 * Connects the generic order page to the category order kept by CateSortState. The base class's
 * hooks for loading, moving and saving are passed on to the state, whose changed signal runs
 * rebuild(), which hands the rows and flags back for display. A successful save pops the page.
 */
#include "ui/category/manage/cate_sort_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/category/category_item.h"
#include "ui/category/category_sort_row.h"
#include "ui/category/manage/cate_sort_state.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

namespace {

// A parent named Food gives the title "[Food] " followed by the level 2 text; without a parent the
// level 1 text stands alone.
OrderPage::Options categoryOrderOptions(const std::optional<Category>& parent)
{
    OrderPage::Options options;
    options.title = parent ? QStringLiteral("[") + parent->name.value_or(QString()) + QStringLiteral("] ") +
                                 S::category_sort_level_2()
                           : S::category_sort_level_1();
    options.hint = S::category_sort_by_desktop();
    options.hintMargins = QMargins(12, 6, 12, 6);
    options.barMargins = QMargins(12, 8, 12, 16);
    options.moveByKeys = true;
    options.loadDelayMs = CateSortPage::kLoadDelayMs;
    options.listName = QStringLiteral("cateSortList");
    return options;
}

} // namespace

void CateSortPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kCateSort, [](const QVariantMap& args) {
        std::optional<Category> parent;
        const QVariant p = args.value(QStringLiteral("parent"));
        // Only a value that is exactly a Category counts as the parent; a missing value or one of
        // another type opens the top-level order.
        if (p.metaType() == QMetaType::fromType<Category>())
            parent = p.value<Category>();
        return BasePage::create<CateSortPage>(args.value(QStringLiteral("bookId"), -1).toLongLong(),
                                              args.value(QStringLiteral("kind")).toInt(), parent);
    });
}

CateSortPage::CateSortPage(Key key, qint64 bookId, int kind, std::optional<Category> parent, QWidget* parent_)
    : OrderPage(
          key, categoryOrderOptions(parent),
          [this](int row, QWidget* holder) -> QWidget* {
              // The lambda is handed to the base constructor before m_state is set in the body
              // below, so it must not run during base construction. A row past the end, or a list
              // not yet loaded, gives no widget.
              const auto& list = m_state->list();
              return list && row < list->size() ? buildCategoryItemForSort(list->at(row), holder) : nullptr;
          },
          parent_)
{
    setObjectName(QStringLiteral("CateSortPage"));
    m_state = new CateSortState(bookId, kind, parent, this);
    connect(m_state, &CateSortState::changed, this, &CateSortPage::rebuild);
    connect(m_state, &CateSortState::saved, this, [this] { PageNavigator::maybePop(this); });
}

CateSortPage::~CateSortPage() = default;

bool CateSortPage::isLoaded() const
{
    return m_state->isLoaded();
}

void CateSortPage::load()
{
    m_state->load();
}

void CateSortPage::moveRow(int from, int to)
{
    m_state->onSortChanged(from, to);
}

bool CateSortPage::isSaving() const
{
    return m_state->isSaving();
}

void CateSortPage::saveOrder()
{
    startTask(m_state->save());
}

void CateSortPage::rebuild()
{
    std::optional<QList<OrderListView::Row>> rows;
    // A list not yet loaded stays nullopt while an empty one becomes an empty row list, so
    // showOrder() can tell the two apart.
    if (const auto& list = m_state->list()) {
        rows.emplace();
        for (const Category& c : *list)
            rows->append({c.id.value_or(-1), c.name.value_or(QString())});
    }
    showOrder(m_state->isLoaded(), rows, m_state->isChanged(), m_state->isSaving());
}

} // namespace zv
