/*
 * Fills the shared cycle list page with installment plans: one card per plan, the sort choices,
 * the tips and the event that triggers a reload. A tap on a card goes through openItem() to the
 * detail page, and startAdd() opens the submit page.
 */
#include "ui/cycle/installment/list/installment_list_page.h"

#include "i18n/s.h"
#include "ui/cycle/installment/detail/installment_detail_page.h"
#include "ui/cycle/installment/list/installment_item_widget.h"
#include "ui/cycle/installment/list/installment_list_presenter_impl.h"
#include "ui/cycle/installment/submit/installment_submit_page.h"
#include "ui/kit/page_helpers.h"

namespace zv {

InstallmentListPage::InstallmentListPage(Key key, std::function<void()> onLoadFinished, QWidget* parent)
    : CycleListPage(key, std::move(onLoadFinished), false, parent)
{
    setObjectName(QStringLiteral("InstallmentListPage"));
}

InstallmentListPage::~InstallmentListPage() = default;

QList<CycleSortMenu::Entry> InstallmentListPage::entries()
{
    // The numbers do not follow the order of the entries, so an entry that is moved must keep its
    // own.
    return {{0, S::installment_sort_time()},   {4, S::installment_sort_start()},
            {1, S::installment_sort_status()}, {2, S::installment_sort_total_money()},
            {3, S::installment_sort_money()},  {5, S::installment_sort_left_count()}};
}

BasePage::EventHandlers InstallmentListPage::initEventBus()
{
    return {{kRefreshEvent, [this](const QVariant&) { refreshAfterEvent(); }}};
}

QWidget* InstallmentListPage::buildItem(int index, QWidget* parent)
{
    // The card's callback holds a guarded pointer, so a tap does nothing once the page is gone.
    QPointer<InstallmentListPage> self(this);
    return new InstallmentItemWidget(
        m_items.at(index),
        [self, index] {
            if (self)
                self->openItem(index);
        },
        parent);
}

QStringList InstallmentListPage::tips() const
{
    return {S::installment_tips1(), S::installment_tips2(), S::installment_tips3(), S::installment_tips4()};
}

void InstallmentListPage::openItem(int index)
{
    // The index dates from when the card was built, and m_items may have changed since. With two
    // plans left, a tap on an old third card (index 2) opens nothing.
    if (index >= 0 && index < m_items.size())
        gotoPage(this, BasePage::create<InstallmentDetailPage>(m_items.at(index)));
}

void InstallmentListPage::startAdd()
{
    gotoPage(this, BasePage::create<InstallmentSubmitPage>());
}

} // namespace zv
