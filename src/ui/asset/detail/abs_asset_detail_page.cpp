/*
 * Builds the detail screen of an account and keeps it in step with its state object: a bar on top,
 * the list with the header card in the middle, the subclass's buttons below. The state's `changed`
 * signal runs `rebuild`, which hands the account and the grouped rows to the list; a tap on a
 * group header changes the state's list and ends in the same rebuild. In the other direction the
 * list calls back into the state to complete outlined bills and to fetch further rows. `initState`
 * finishes what the constructor cannot, as it needs the subclass's buttons.
 */
#include "ui/asset/detail/abs_asset_detail_page.h"

#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/credit/sharelimit/shared_limit_asset_list_sheet.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
#include "ui/asset/detail/asset_detail_header_widget.h"
#include "ui/asset/detail/asset_detail_list_view.h"
#include "ui/asset/list/asset_info_sheet.h"
#include "ui/bill/bill_list_model.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

AbsAssetDetailPage::AbsAssetDetailPage(Key key, AbsAssetDetailState* state, QWidget* parent)
    : BasePage(key, parent), m_state(state)
{
    Q_ASSERT(m_state);
    // The page's object tree owns the state from here on. Qt may delete it before the list when
    // the page goes, so the row and fetch callbacks below hold it in a QPointer.
    m_state->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params params;
    params.title = m_state->asset().name;
    params.centerTitle = false;
    params.withDivider = true;
    params.tapScrollToTop = true;
    BarActionOptions settings;
    settings.iconAsset = QStringLiteral("assets/icons/ic_more_vert.svg");
    settings.tooltips = S::common_setting();
    m_settings = buildSimpleBarAction(
        nullptr, [this] { openSettings(); }, settings);
    m_settings->setObjectName(QStringLiteral("settingsAction"));
    params.actions << m_settings;
    m_appBar = new ZVAppBar(std::move(params), this);
    column->addWidget(m_appBar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 0, 12, 0);
    bodyLayout->setSpacing(0);
    m_list = new AssetDetailListView(body);
    m_list->setIsCollapsed(
        [this](const AbsBillGroup& group) { return m_state->billList().isGroupCollapsed(group); });
    QPointer<AbsAssetDetailPage> self(this);
    // A month read in outline is made whole as its rows come on the
    // screen: the rows the view is about to show in one read, and a row
    // built some other way with a screenful after it.
    m_list->setPrepareRows([state = QPointer<AbsAssetDetailState>(m_state),
                            model = &m_list->billModel()](const QList<int>& rows) {
        if (!state)
            return;
        // Row numbers outside the model and rows without a bill are passed over, so the request
        // may name them freely.
        QList<std::shared_ptr<Bill>> shown;
        for (const int row : rows) {
            if (row >= 0 && row < model->rows().size() && model->rows().at(row).bill)
                shown << model->rows().at(row).bill;
        }
        state->billList().completeBills(shown);
    });
    m_list->billModel().setRowPreparer(
        [state = QPointer<AbsAssetDetailState>(m_state), model = &m_list->billModel()](int row) {
            // The most bills one read completes. Starting at an outlined row 100, the scan
            // collects up to 24 outlined bills; rows without a bill and bills already whole do not
            // count, so it can run past row 123.
            constexpr int kAhead = 24;
            if (!state)
                return;
            const QList<BillListRow>& rows = model->rows();
            // A bill that is already whole ends the call here, so building its row again costs no
            // read.
            if (row < 0 || row >= rows.size() || !state->billList().isOutline(rows.at(row).bill.get()))
                return;
            QList<std::shared_ptr<Bill>> ahead;
            for (int i = row; i < rows.size() && ahead.size() < kAhead; ++i) {
                if (rows.at(i).bill && state->billList().isOutline(rows.at(i).bill.get()))
                    ahead << rows.at(i).bill;
            }
            state->billList().completeBills(ahead);
        });
    // A month read in parts reads on as the view nears the end of its rows.
    AssetDetailListView::Fetcher fetcher;
    fetcher.canFetchMore = [state = QPointer<AbsAssetDetailState>(m_state)] {
        return state && state->billList().canFetchMore();
    };
    fetcher.fetchMore = [state = QPointer<AbsAssetDetailState>(m_state)] {
        if (!state)
            return QList<BillListRow>();
        // The new rows are the tail of the state's list, and only they are returned. If 50 rows
        // grow to 70, `added` is 20 and `mid(50)` gives the last 20; with nothing added the result
        // is empty.
        const qsizetype added = state->billList().fetchMore();
        const QList<BillListRow>& rows = state->billList().rows;
        return rows.mid(rows.size() - added);
    };
    m_list->setFetcher(std::move(fetcher));
    // The inner lambda's shared pointer keeps the group alive until the timer fires, and a page
    // destroyed before that cancels the call.
    m_list->setOnGroupTap([self](const std::shared_ptr<AbsBillGroup>& group) {
        // Later: the tapped header goes with the rebuild.
        QTimer::singleShot(0, self.data(), [self, group] {
            if (self && group)
                self->toggleGroup(*group);
        });
    });
    // On a wide window the card and the bills keep to a readable column.
    ReadableColumn::centreViewport(m_list);
    bodyLayout->addWidget(m_list);
    column->addWidget(body, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("detailBottomBar"));
    m_bottom = new QHBoxLayout(bottom);
    m_bottom->setContentsMargins(12, 8, 12, 12);
    m_bottom->setSpacing(12);
    // The buttons line up with the column above, whose sides are the body's.
    column->addWidget(new ReadableColumn(bottom, ReadableColumn::kWidth + 2 * 12));

    // Connected last, when the bar and the list that `rebuild` uses exist.
    connect(m_state, &AbsAssetDetailState::changed, this, &AbsAssetDetailPage::rebuild);
}

AbsAssetDetailPage::~AbsAssetDetailPage() = default;

QAbstractScrollArea* AbsAssetDetailPage::primaryScrollArea() const
{
    return m_list;
}

// Runs apart from the constructor because `buildBottomActions` is virtual and would not reach the
// subclass from there. The first rebuild shows the card with whatever rows the state holds;
// reading the bills waits for the next turn of the event loop, so it does not hold up this call.
void AbsAssetDetailPage::initState()
{
    m_bottomButtons = buildBottomActions();
    // Equal stretch gives the buttons equal shares of the bar.
    for (QWidget* button : m_bottomButtons)
        m_bottom->addWidget(button, 1);
    rebuild();
    QPointer<AbsAssetDetailPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_state->doRefresh();
    });
}

// Only the folding changes, so the list is shown again without a `doRefresh`.
void AbsAssetDetailPage::toggleGroup(const AbsBillGroup& group)
{
    m_state->billList().toggleGroupCollapse(group);
    rebuild();
}

// Runs after each reload and each fold. The title is set again because an asset event may have
// brought a new name.
void AbsAssetDetailPage::rebuild()
{
    const Asset& asset = m_state->asset();
    if (QLabel* title = m_appBar->titleLabel())
        title->setText(asset.name);

    // The card shows the account alone: a reload of the bills (the first
    // one comes right after the page was made) keeps the card it has.
    AssetDetailHeader header = AssetDetailHeader::of(asset);
    const bool trend = UserApiConfigs::isAssetRecordOpened();
    QWidget* headerBox = m_list->header();
    // What the card shows is compared, not the account itself: a balance going from 12 to 15 makes
    // a new card, while a bill event that leaves the account alone keeps the old one. The trend
    // flag is compared apart, as it decides which actions the card gets.
    if (!headerBox || !m_header || m_headerShown != header || m_headerTrend != trend) {
        headerBox = buildHeader(header, trend);
        // Moved from only after `buildHeader` has read it.
        m_headerShown = std::move(header);
        m_headerTrend = trend;
    }

    // Set before the content, so that rows made from it use the account's current copy.
    BillItemOptions options;
    options.asset = asset;
    options.showDate = true;
    m_list->billModel().setOptions(options);
    m_list->setContent(headerBox, m_state->billList().rows);
}

// The actions read the account from the state when tapped, not when the card is made, so a card
// kept over several reloads still opens the current copy.
QWidget* AbsAssetDetailPage::buildHeader(const AssetDetailHeader& header, bool trend)
{
    QPointer<AbsAssetDetailPage> self(this);
    // Takes a plain function pointer, so only lambdas without captures fit. The page arrives as
    // the argument after the guard is checked, which keeps an action from holding a bare `this`.
    const auto withPage = [self](void (*run)(AbsAssetDetailPage*)) {
        return [self, run] {
            if (self)
                run(self);
        };
    };
    AssetDetailHeaderWidget::Actions actions;
    actions.onInstallment = withPage([](AbsAssetDetailPage* page) {
        NamedPages::open(page, PageNames::kRepeatTaskTab, {{QStringLiteral("initialTab"), 0}});
    });
    actions.onSharedLimit = withPage([](AbsAssetDetailPage* page) { page->showSharedLimitList(); });
    // Without asset records the action stays empty. Switching that setting therefore needs a new
    // card, which the flag kept in `m_headerTrend` brings about at the next rebuild.
    if (trend)
        actions.onTrend = withPage([](AbsAssetDetailPage* page) {
            NamedPages::open(page, PageNames::kAssetLine,
                             {{QStringLiteral("asset"), QVariant::fromValue(page->state().asset())}});
        });
    actions.onStat = withPage([](AbsAssetDetailPage* page) {
        NamedPages::open(page, PageNames::kSingleStat,
                         {{QStringLiteral("asset"), QVariant::fromValue(page->state().asset())}});
    });
    actions.onEdit =
        withPage([](AbsAssetDetailPage* page) { AssetHelper::gotoEdit(page, page->state().asset()); });
    m_header = new AssetDetailHeaderWidget(header, std::move(actions));
    // The layout makes the box the card's parent; the box has no parent of its own until the list
    // takes it. `m_header` is thus a view into the box, not an owner.
    auto* headerBox = new QWidget;
    auto* headerLayout = new QVBoxLayout(headerBox);
    headerLayout->setContentsMargins(0, 12, 0, 0);
    headerLayout->addWidget(m_header);

    return headerBox;
}

// Deleting goes through three steps, each started by the one before: the sheet closes, the
// confirmation opens on the page, and its callback pops the page. Sheet and page are guarded
// separately, since either can be gone by the time a step runs.
void AbsAssetDetailPage::openSettings()
{
    QPointer<AbsAssetDetailPage> self(this);
    openSheet(this, [self](QWidget* sheet) -> QWidget* {
        if (!self)
            return nullptr;
        QPointer<QWidget> sheetGuard(sheet);
        return new AssetInfoSheet(self->state().asset(), [self, sheetGuard] {
            // Closed first, so the confirmation does not stack on the sheet.
            if (sheetGuard)
                closeSheet(sheetGuard);
            if (!self)
                return;
            AssetHelper().showDeleteConfirmDialog(self, self->state().asset(), [self] {
                if (self)
                    PageNavigator::maybePop(self);
            });
        });
    });
}

// The builder holds its own copy of the account and so needs neither the page nor the state.
void AbsAssetDetailPage::showSharedLimitList()
{
    const Asset asset = m_state->asset();
    openSheet(this,
              [asset](QWidget*) -> QWidget* { return BasePage::create<SharedLimitAssetListSheet>(asset); });
}

} // namespace zv
