/*
 * Lists the parts of a category statistic that the caller has already computed, so no database or
 * network is involved. itemsOf() builds the rows once for the constructor and again for
 * loadFromDB(), from the same parent stat. amountOf() decides both the order and the amount handed
 * to each row, which keeps the two consistent.
 */
#include "ui/statistics/sheets/sub_cate_stat_list_sheet.h"

#include "i18n/s.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/category_stat_widget.h"

#include <QPointer>

#include <algorithm>

namespace zv {

SubCateStatListSheet::SubCateStatListSheet(Key key, const CategoryStat& parentStat, int colorIndex,
                                           OnItemTap onItemTap, QWidget* parent)
    : AbsListSheetState<CategoryStat>(
          key,
          [&] {
              // Title and items are taken from the parameter, not from m_parent: the base is
              // initialised before the members, so m_parent does not exist yet.
              Params p;
              p.title = titleOf(parentStat);
              return p;
          }(),
          itemsOf(parentStat), parent),
      m_parent(parentStat), m_colorIndex(colorIndex), m_onItemTap(std::move(onItemTap))
{
    setObjectName(QStringLiteral("SubCateStatListSheet"));
}

double SubCateStatListSheet::amountOf(const CategoryStat& item)
{
    // A positive own value wins over getValue(). A parent with 20 of its own and 100 in total is
    // thus listed with 20, and its sub-categories' money is not counted twice.
    return item.selfValue > 0 ? item.selfValue : item.getValue();
}

QList<CategoryStat> SubCateStatListSheet::itemsOf(const CategoryStat& parentStat)
{
    QList<CategoryStat> list;
    // With 20 on the parent itself and sub-categories of 50 and 30, the list reads 50, 30, 20. The
    // stable sort leaves equal amounts in insertion order, the parent first.
    if (parentStat.selfValue > 0)
        list << parentStat;
    if (parentStat.subList)
        list << *parentStat.subList;
    std::stable_sort(list.begin(), list.end(),
                     [](const CategoryStat& a, const CategoryStat& b) { return amountOf(a) > amountOf(b); });
    return list;
}

QString SubCateStatListSheet::titleOf(const CategoryStat& parentStat)
{
    return parentStat.title() + S::sub_cate_stat_suffix();
}

QCoro::Task<std::optional<SubCateStatListSheet::Items>> SubCateStatListSheet::loadFromDB()
{
    co_return itemsOf(m_parent);
}

QCoro::Task<bool> SubCateStatListSheet::needRefresh(std::optional<Items>)
{
    // The rows depend only on the stat given at construction, so there is nothing newer to fetch.
    co_return false;
}

QCoro::Task<std::optional<SubCateStatListSheet::Items>> SubCateStatListSheet::loadFromAPI()
{
    co_return Items{};
}

QWidget* SubCateStatListSheet::buildItem(const CategoryStat& item, int index)
{
    const int kind = m_parent.category ? m_parent.category->type : 0;
    // Colours count up from the parent's index: with 3, the rows get 3, 4 and 5. Each row also
    // receives the parent's full value next to its own amount, such as 100 next to 50.
    return new CategoryStatWidget(item, kind, amountOf(item), m_parent.getValue(), m_colorIndex + index,
                                  false, m_onItemTap, list()->viewport());
}

QList<ActionItem> SubCateStatListSheet::buildActions()
{
    ActionItem stat;
    stat.text = S::stat_title();
    stat.icon = QIcon(QStringLiteral(":/assets/icons/ic_data_usage.svg"));
    QPointer<SubCateStatListSheet> self(this);
    stat.onTap = [self] {
        // Without a category there is no page to open, and the tap leaves the sheet in place.
        if (!self || !self->m_parent.category)
            return;
        // Category and navigator are both taken before closeSheet(), since the sheet and its
        // members may be gone afterwards.
        const Category category = *self->m_parent.category;
        // A page opens beneath a sheet, so the sheet goes first.
        QPointer<PageNavigator> navigator = PageNavigator::of(self);
        closeSheet(self);
        if (navigator)
            NamedPages::open(navigator, PageNames::kSingleStat,
                             {{QStringLiteral("category"), QVariant::fromValue(category)}});
    };
    return {stat};
}

} // namespace zv
