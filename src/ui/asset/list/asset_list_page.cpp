/*
 * Runs the asset list page: an app bar over a column of rows that are built on demand.
 * AssetListState holds the data and does the refreshing; each time it reports a change, rebuild
 * hands the list a new row count, and buildEntry makes a row from the state's current figures when
 * the list asks for it. Taps go back to the state, to a dialog or to another page, rather than
 * changing rows directly. The bar is replaced separately by buildBar, when the window crosses the
 * phone width or the sign-in state has changed.
 */
#include "ui/asset/list/asset_list_page.h"

#include "core/core_hooks.h"
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/build_asset_item.h"
#include "ui/asset/list/asset_balance_sheet_widget.h"
#include "ui/asset/list/asset_group_common_widget.h"
#include "ui/asset/list/asset_group_credit_widget.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/asset_top_header_widget.h"
#include "ui/asset/list/debt_loan_entry_widget.h"
#include "ui/asset/list/hide_asset_list_page.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_lifecycle_listener.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// In a window narrower than this the page builds no app bar of its own.
constexpr int kPhoneWidth = 500;

// True only when the hook is set and gives a non-empty id. The bar's extra actions and the F5 key
// depend on it.
bool signedIn()
{
    return CoreHooks::userId && !CoreHooks::userId().isEmpty();
}

/// A list entry 12 in from the sides.
QWidget* inset(QWidget* child, const QString& kind)
{
    auto* box = new QWidget;
    // The tag is what entryKinds() reads back to name the row.
    box->setProperty("entryKind", kind);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    return box;
}

// An entry with nothing to show still needs a widget, because list indexes are matched to items by
// position; leaving it out would shift every row below it.
QWidget* emptyBox(const QString& kind)
{
    auto* box = new QWidget;
    box->setProperty("entryKind", kind);
    box->setFixedHeight(0);
    return box;
}

void callOr(const std::function<void(QWidget*, const Asset&)>& action, QWidget* context, const Asset& asset)
{
    if (action)
        action(context, asset);
}

} // namespace

AssetListPage::AssetListPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("AssetListPage"));
    setFocusPolicy(Qt::StrongFocus);
    m_state = new AssetListState(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_list = new LazyWidgetList(this);
    m_list->setObjectName(QStringLiteral("assetList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // On a wide window the accounts keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    m_layout->addWidget(m_list, 1);
    connect(m_state, &AssetListState::changed, this, &AssetListPage::rebuild);
    // There is no refresh button in a phone-width window or without a signed-in user, so the
    // pointer has to be tested.
    connect(m_state, &AssetListState::refreshingChanged, this, [this](bool running) {
        if (m_refresh)
            m_refresh->updateRefreshState(running);
    });
    m_lifecycle = new PageLifecycleListener(nullptr, [this](qint64 away) { m_state->onResume(away); }, this);
    new WindowSizeWatcher(this, [this] {
        const bool phone = window()->width() < kPhoneWidth;
        // Rebuilds the bar only when the width crosses the limit or a wide window has no bar, so
        // ordinary resizing leaves it alone. Going from 520 to 490 removes the bar; going on to
        // 480 does nothing.
        if (phone != m_phone || (!m_appBar && !phone)) {
            m_phone = phone;
            buildBar();
        }
    });
    // Starts in the wide form, with a bar; a watcher call that finds a narrower window sets
    // m_phone and takes the bar away.
    m_phone = false;
    buildBar();
    rebuild();
}

AssetListPage::~AssetListPage()
{
    // The lifecycle observer goes before the state's event handlers.
    delete m_lifecycle;
    m_lifecycle = nullptr;
}

void AssetListPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kAssetList, [](const QVariantMap&) { return BasePage::create<AssetListPage>(); });
    NamedPages::setBuilder(PageNames::kHideAssetList,
                           [](const QVariantMap&) { return BasePage::create<HideAssetListPage>(); });
}

void AssetListPage::initState()
{
    // The server is asked once the first frame is up.
    QPointer<AssetListPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->m_state->doRefresh(true));
    });
}

QAbstractScrollArea* AssetListPage::primaryScrollArea() const
{
    return m_list;
}

void AssetListPage::buildBar()
{
    if (m_appBar) {
        m_layout->removeWidget(m_appBar);
        // Deletion waits for the event loop, since this call may have begun in a handler of one of
        // the old bar's own buttons.
        m_appBar->deleteLater();
        m_appBar = nullptr;
    }
    // The button went with the old bar. It is cleared before the early return below, so that a
    // later refresh signal does not reach it.
    m_refresh = nullptr;
    // Recorded even when no bar is built; rebuild compares it with the present state to see
    // whether the bar's actions are out of date.
    m_barSignedIn = signedIn();
    if (m_phone)
        return;
    ZVAppBar::Params params;
    params.title = S::asset_title();
    params.centerTitle = true;
    params.withDivider = true;
    params.tapScrollToTop = true;
    if (signedIn()) {
        m_refresh = new ZVRefreshAppBarButton([this] { startTask(m_state->doRefresh(true)); });
        m_refresh->setObjectName(QStringLiteral("refreshAction"));
        // A refresh already under way sent its start signal before this button existed, so the
        // button is set running by hand.
        if (m_state->isRefreshing())
            m_refresh->startRefresh();
        params.actions << m_refresh;
        BarActionOptions hidden;
        hidden.iconAsset = QStringLiteral("assets/icons/ic_eye_off.svg");
        hidden.tooltips = S::asset_title_hide();
        QAbstractButton* hide = buildSimpleBarAction(
            nullptr, [this] { gotoPage(this, BasePage::create<HideAssetListPage>()); }, hidden);
        hide->setObjectName(QStringLiteral("hiddenAssetsAction"));
        params.actions << hide;
    }
    BarActionOptions add;
    add.iconAsset = QStringLiteral("assets/icons/ic_appbar_add.png");
    add.tooltips = S::asset_add();
    QAbstractButton* addButton = buildSimpleBarAction(nullptr, [this] { onAdd(); }, add);
    addButton->setObjectName(QStringLiteral("addAction"));
    params.actions << addButton;
    m_appBar = new ZVAppBar(params, this);
    m_layout->insertWidget(0, m_appBar);
}

void AssetListPage::onAdd()
{
    if (!AccountManager::instance().checkLogin())
        return;
    NamedPages::open(this, PageNames::kChooseAssetType, {{QStringLiteral("withInstallment"), true}});
}

bool AssetListPage::opensEditor(const AssetType& type)
{
    // An absent type is replaced by -1. The inclusive range below relies on the kinds from
    // kTypeCash to kTypeInvest being consecutive, so a new kind numbered between them would open
    // the editor too.
    const int kind = type.type.value_or(-1);
    return kind >= Asset::kTypeCash && kind <= Asset::kTypeInvest;
}

void AssetListPage::onHideAsset(const Asset& asset)
{
    if (!AccountManager::instance().checkLogin())
        return;
    DialogReactOptions options;
    // The account is copied and hideAsset is static, so the answer needs neither the page nor the
    // row that asked.
    options.confirmCallback = [asset] { AssetListState::hideAsset(asset); };
    openDialogReact(this, S::asset_hide(), S::asset_hide_tips(), std::move(options));
}

void AssetListPage::onSortAsset(const Asset& asset)
{
    // Only the account's type is passed on, not the account itself, so the sort page is opened for
    // the type as a whole.
    NamedPages::open(
        this, PageNames::kAssetSort,
        {{QStringLiteral("type"), asset.type}, {QStringLiteral("stype"), -1}, {QStringLiteral("status"), 0}});
}

void AssetListPage::keyPressEvent(QKeyEvent* event)
{
    // Without a signed-in user F5 is left to the base class like any other key.
    if (event->key() == Qt::Key_F5 && signedIn()) {
        startTask(m_state->doRefresh(true));
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

void AssetListPage::rebuild()
{
    // The refresh and hidden-assets actions are for a signed-in user only.
    if (!m_phone && m_barSignedIn != signedIn())
        buildBar();
    // The extra one is the closing row. With five items the fixed entries take indexes 0 to 2, the
    // items 3 to 7, and the footer is index 8, nine rows in all.
    const int count = int(m_state->assetStat().itemList().size()) + kLeadingEntries + 1;
    // The list calls the builder row by row, possibly after this method has returned, so the page
    // is held by a guarded pointer and a bare widget is returned if it is gone.
    QPointer<AssetListPage> self(this);
    m_list->setRows(count, [self](int index) -> QWidget* { return self ? self->buildEntry(index) : new QWidget; });
}

QWidget* AssetListPage::buildEntry(int index)
{
    // Read from the state at the time the row is built. The row count was fixed earlier by
    // rebuild, so the two agree only as long as every change of the items is followed by a
    // rebuild.
    const AssetStat& stat = m_state->assetStat();
    const QList<AssetItem>& items = stat.itemList();
    if (index == 0)
        return inset(new AssetTopHeaderWidget(stat), QStringLiteral("header"));
    if (index == 1) {
        if (m_state->balanceSheetOn())
            return inset(new AssetBalanceSheetWidget(m_state->balanceSheet()), QStringLiteral("sheet"));
        return emptyBox(QStringLiteral("sheet"));
    }
    if (index == 2)
        return inset(new DebtLoanEntryWidget(stat), QStringLiteral("debt"));
    // The three cases above use up indexes 0 to 2, so kLeadingEntries must be 3 for row 0 to be
    // the first item. A new fixed entry has to change both.
    const int row = index - kLeadingEntries;
    // The closing row: a footer below existing items, or the guide text when there are none.
    if (row >= items.size()) {
        if (!items.isEmpty())
            return inset(new ResponsiveListFooter, QStringLiteral("footer"));
        auto* hint = new PlainLabel(S::asset_close_guide());
        hint->setObjectName(QStringLiteral("assetCloseGuide"));
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        applyTextStyle(hint, buildHintTextStyle());
        auto* box = new QWidget;
        box->setProperty("entryKind", QStringLiteral("hint"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(28, 32, 28, 32); // 12 of the list and 16 of the hint
        layout->addWidget(hint);
        return box;
    }
    const AssetItem& item = items.at(row);
    // An item that carries an asset is an account row; one without is the header of a type's
    // group.
    if (item.asset) {
        // Debt and loan accounts and accounts marked not visible keep their index but take no
        // height.
        if (item.asset->isDebtLoan() || !item.visible)
            return emptyBox(QStringLiteral("empty"));
        QPointer<AssetListPage> self(this);
        // Takes the address of the hook, not a copy, so the function set at the time of the tap is
        // the one that runs, even if it was set after the row was built. An unset hook does
        // nothing, through callOr.
        const auto with = [self](const std::function<void(QWidget*, const Asset&)>* action) {
            return [self, action](const Asset& asset) {
                if (self)
                    callOr(*action, self, asset);
            };
        };
        AssetItemOptions options;
        options.hideCallback = [self](const Asset& asset) {
            if (self)
                self->onHideAsset(asset);
        };
        options.sortCallback = [self](const Asset& asset) {
            if (self)
                self->onSortAsset(asset);
        };
        options.editCallback = with(&gotoEdit);
        options.deleteCallback = with(&deleteAsset);
        QWidget* rowWidget = buildAssetItem(*item.asset, with(&gotoDetails), options);
        return inset(rowWidget, QStringLiteral("asset:") + QString::number(item.asset->assetId));
    }
    if (item.type == Asset::kTypeDebtLoan)
        return emptyBox(QStringLiteral("empty"));
    QPointer<AssetListPage> self(this);
    // The state is given the position among the items, not the list index: the header at list
    // index 5 toggles row 2.
    const auto toggle = [self, row] {
        if (!self)
            return;
        // The tap comes from a row the rebuild replaces.
        QTimer::singleShot(0, self.data(), [self, row] {
            if (self)
                self->m_state->toggleGroup(row);
        });
    };
    // For a header, visible means that the group is open, so its negation is the collapsed flag.
    // The cast gives both branches of the conditional a common type.
    QWidget* header = item.type == Asset::kTypeCredit
                          ? static_cast<QWidget*>(new AssetGroupCreditWidget(stat, item, !item.visible,
                                                                             stat.installMoney(), toggle))
                          : new AssetGroupCommonWidget(stat, item, !item.visible, toggle);
    auto* box = inset(header, QStringLiteral("group:") + QString::number(item.type));
    // Replaces the margins set by inset to add 12 above, which sets the group apart from the rows
    // before it.
    box->layout()->setContentsMargins(12, 12, 12, 0);
    return box;
}

QStringList AssetListPage::entryKinds() const
{
    QStringList out;
    for (int i = 0; i < m_list->rowCount(); ++i) {
        // A row for which the list returns no widget is reported as "?", so the result keeps one
        // string per row and positions still match.
        QWidget* w = m_list->rowWidget(i);
        out << (w ? w->property("entryKind").toString() : QStringLiteral("?"));
    }
    return out;
}

} // namespace zv
