/*
 * Connects the general order page to the state that holds one type's assets. The overrides pass
 * loading, moving and saving on to AssetSortPageState, and its changed() leads to rebuild(), which
 * hands the whole order back to the base page. The page keeps no order itself, so what is shown
 * follows from the state alone.
 */
#include "ui/asset/sort/asset_sort_page.h"

#include "i18n/s.h"
#include "model/asset_type.h"
#include "net/catcher/start_task.h"
#include "ui/asset/asset_common_widget.h"
#include "ui/asset/asset_credit_widget.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/sort/asset_sort_page_state.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

namespace {

OrderPage::Options assetOrderOptions(int type)
{
    OrderPage::Options options;
    options.title = AssetType::getTypeName(type) + S::asset_sort_title_prefix();
    options.hint = S::category_sort_by_drag();
    options.hintMargins = QMargins(0, 4, 0, 4);
    options.barMargins = QMargins(16, 8, 16, 24);
    options.listName = QStringLiteral("assetSortList");
    return options;
}

} // namespace

void AssetSortPage::registerPages()
{
    // A missing "stype" becomes -1, which means any sub type; a missing "type" or "status" becomes
    // 0.
    NamedPages::setBuilder(PageNames::kAssetSort, [](const QVariantMap& args) {
        return BasePage::create<AssetSortPage>(args.value(QStringLiteral("type")).toInt(),
                                               args.value(QStringLiteral("stype"), -1).toInt(),
                                               args.value(QStringLiteral("status")).toInt());
    });
}

// The caller picks the parent, which then owns the new widget.
QWidget* AssetSortPage::buildRow(const Asset& asset, QWidget* parent)
{
    AbsAssetWidget::Options options;
    options.showHideLabel = true;
    if (asset.type == Asset::kTypeCredit)
        return new AssetCreditWidget(asset, options, parent);
    if (asset.type == Asset::kTypeDebtLoan)
        return new DebtLoanItemWidget(asset, true, parent);
    return new AssetCommonWidget(asset, options, parent);
}

// The row builder reads m_state, which is set in the body below, so it must not run while the base
// class is being constructed. Before the assets are loaded, or past their end, it returns null.
AssetSortPage::AssetSortPage(Key key, int type, int subType, int status, QWidget* parent)
    : OrderPage(
          key, assetOrderOptions(type),
          [this](int row, QWidget* holder) -> QWidget* {
              const auto& assets = m_state->assets();
              return assets && row < assets->size() ? buildRow(assets->at(row), holder) : nullptr;
          },
          parent)
{
    setObjectName(QStringLiteral("AssetSortPage"));
    m_state = new AssetSortPageState(type, subType, status, this);
    connect(m_state, &AssetSortPageState::changed, this, &AssetSortPage::rebuild);
    // The state clears its changed flag before it emits saved(), so the page has no unsaved order
    // left when it is popped.
    connect(m_state, &AssetSortPageState::saved, this, [this] { PageNavigator::maybePop(this); });
}

AssetSortPage::~AssetSortPage() = default;

bool AssetSortPage::isLoaded() const
{
    // True for an empty list as well: loaded without assets differs from not loaded yet.
    return m_state->assets().has_value();
}

void AssetSortPage::load()
{
    m_state->loadFromDB();
}

void AssetSortPage::moveRow(int from, int to)
{
    // `to` is counted with the dragged row still in place; the state corrects it for a move down.
    m_state->onSortChanged(from, to);
}

bool AssetSortPage::isSaving() const
{
    return m_state->isSaving();
}

void AssetSortPage::saveOrder()
{
    // Returns at once; the outcome arrives through the state's changed() and saved().
    startTask(m_state->saveOrders());
}

void AssetSortPage::rebuild()
{
    // Stays without a value until the assets are loaded, whereas an empty list is passed on as an
    // order with no rows.
    std::optional<QList<OrderListView::Row>> rows;
    if (const auto& assets = m_state->assets()) {
        rows.emplace();
        for (const Asset& a : *assets)
            rows->append({a.assetId, a.name});
    }
    showOrder(rows.has_value(), rows, m_state->isChanged(), m_state->isSaving());
}

} // namespace zv
