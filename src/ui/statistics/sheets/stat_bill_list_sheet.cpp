/*
 * Keeps the order and the header of the statistics' bill sheets in step with their bills. A single
 * flag, m_sortByMoney, holds the chosen order: sort() flips it and onGetData() applies it again to
 * newly loaded bills. Title and sort action are built from the current state, so each change of
 * the list or the order ends in refreshHeader().
 */
#include "ui/statistics/sheets/stat_bill_list_sheet.h"

#include "core/core_hooks.h"
#include "i18n/s.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>

namespace zv {

StatBillListSheet::StatBillListSheet(Key key, const QString& title, const DateFilter& date,
                                     const BookFilter& books, const BookMemberFilter* members,
                                     QWidget* parent)
    : AbsBillListByFilterSheet(key, sheetParams(title), date, books, members, parent)
{
}

QString StatBillListSheet::countedTitle(const QString& title, int count, int from)
{
    // The threshold itself counts: with from = 5, four bills leave the title as it is and five
    // append the number.
    if (count < from)
        return title;
    return title + QChar(0xFF08) + QString::number(count) + QChar(0xFF09);
}

void StatBillListSheet::applyOrder(QList<Bill>& bills, bool byMoney)
{
    if (byMoney)
        Bill::sortByMoney(bills);
    else
        Bill::sortByTime(bills);
}

void StatBillListSheet::sort()
{
    m_sortByMoney = !m_sortByMoney;
    // Works on a copy, which then replaces the shown list as a whole.
    Items shown = items();
    applyOrder(shown, m_sortByMoney);
    // The base's own replacement: the member filter was applied already.
    AbsListSheetState<Bill>::onGetData(shown);
    refreshHeader();
}

void StatBillListSheet::onGetData(const std::optional<Items>& list)
{
    // Without a list nothing is touched: the rows and the header stay as they were.
    if (!list)
        return;
    Items ordered = *list;
    // A reload keeps the order the user chose; the query reads newest first.
    if (m_sortByMoney)
        applyOrder(ordered, true);
    // Goes through the direct base, unlike sort(), because freshly read bills still need its
    // member filter.
    AbsBillListByFilterSheet::onGetData(ordered);
    refreshHeader();
}

BasePage::EventHandlers StatBillListSheet::initEventBus()
{
    EventHandlers handlers = AbsBillListByFilterSheet::initEventBus();
    // Wraps the base's own handler rather than adding a second one, so the row is removed before
    // the header counts again. The init capture copies the old handler before the assignment;
    // capturing it by reference would make the new handler call itself.
    for (auto& [name, handler] : handlers) {
        if (name != QLatin1String("bill.delete"))
            continue;
        // The count in the title follows the removed row.
        handler = [this, remove = handler](const QVariant& value) {
            remove(value);
            refreshHeader();
        };
    }
    return handlers;
}

ActionItem StatBillListSheet::sortAction(bool withSemanticsLabel)
{
    ActionItem item;
    // The text names the order in force, not the one a tap switches to. It is fixed when the
    // action is built, which is why sort() has to refresh the header.
    item.text = m_sortByMoney ? S::money() : S::time();
    item.icon = QIcon(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_sort_rounded.svg"),
                                           ThemeHelper::currentTheme().bodyMedium.color, 20));
    if (withSemanticsLabel)
        item.semanticsLabel = m_sortByMoney ? S::semantics_sort_by_money() : S::semantics_sort_by_time();
    QPointer<StatBillListSheet> self(this);
    item.onTap = [self] {
        if (self)
            self->sort();
    };
    return item;
}

void StatBillListSheet::openSingleStat(const QVariantMap& args)
{
    // A page opens beneath a sheet, so the sheet goes first.
    QPointer<PageNavigator> navigator = PageNavigator::of(this);
    closeSheet(this);
    if (navigator)
        NamedPages::open(navigator, PageNames::kSingleStat, args);
}

QString StatBillListSheet::userId()
{
    // The hook may be unset; the id is then an empty string instead of a call through an empty
    // function.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace zv
