/*
 * Turns accounts from the caller, the local table or the server into chooser rows, and shows them
 * as a list, as a grid or behind a question about which of the two to use. Every source passes
 * through filterList, so the same rules apply wherever the rows come from. In single choice m_mode
 * decides the view: refreshView swaps the list, grid or question inside the sheet's body, and
 * refreshTitle renews the title. In multiple choice the list is the only view, and taps edit
 * m_selection. Widgets that may be handling a tap are replaced later, from the event loop.
 */
#include "ui/asset/submit/choose_asset_sheet_widget.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "net/api/asset_api.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asset_grid_item_widget.h"
#include "ui/asset/build_asset_item.h"
#include "ui/asset/submit/asset_grid_widget.h"
#include "ui/asset/submit/choose_asset_empty_widget.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

const QString kModeKey = QStringLiteral("choose_asset_mode");
const QString kRefreshKey = QStringLiteral("time_last_refresh_asset");
const QColor kGridColor = QColor::fromRgba(0xFF3792FA);
const QColor kListColor = QColor::fromRgba(0xFF25B87A);

// Without a user hook the id is empty, which needRefresh takes as a reason not to contact the
// server.
QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

QIcon modeIcon(bool grid)
{
    const QString path = grid ? QStringLiteral("assets/icons/ic_view_grid.svg")
                              : QStringLiteral("assets/icons/ic_view_list.svg");
    const QColor color = ThemeHelper::currentTheme().bodyMedium.color;
    return QIcon(SvgPicture::render(path, QSize(20, 20), 2.0, color));
}

} // namespace

std::function<void(QWidget* sheet)> ChooseAssetSheetWidget::addAssetFlow;

// The base class is built first, so paramsOf and filterList read options before the last
// initializer moves it into m_options. Without given accounts the base receives nullopt, which is
// different from a given but empty list: that one yields the single empty row.
ChooseAssetSheetWidget::ChooseAssetSheetWidget(Key key, OnSelected onSelected, Options options)
    : AbsListSheetState<ChooseAssetItem>(key, paramsOf(options),
                                         options.givenAssets
                                             ? std::optional<Items>(filterList(*options.givenAssets, options))
                                             : std::nullopt),
      m_onSelected(std::move(onSelected)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("ChooseAssetSheet"));
    m_selection = m_options.multipleSelects;
    if (supportGrid()) {
        // The key is looked up before the value is read, because the kModeList default would hide
        // that nothing was stored. With no key m_mode stays unset, and isAskingMode then holds.
        if (KV::containsKey(KV::userKey(kModeKey)))
            m_mode = int(KV::getUserInt(kModeKey, kModeList));
    } else {
        m_mode = kModeList;
    }
}

ChooseAssetSheetWidget::~ChooseAssetSheetWidget() = default;

AbsListSheetWidget::Params ChooseAssetSheetWidget::paramsOf(const Options& options)
{
    Params params;
    params.title = options.title.value_or(S::choose_asset_for_outcome());
    params.emptyHint = options.emptyHint;
    return params;
}

// Example: accounts A, B and C all pass the status filter, B is in excludeIds and canChooseNull is
// set, so the result is the no-account row, A, C. The empty row stands only for an empty input;
// when the filters drop every account and canChooseNull is off, the result has no rows at all.
QList<ChooseAssetItem> ChooseAssetSheetWidget::filterList(const QList<Asset>& assets, const Options& options)
{
    if (assets.isEmpty())
        return {ChooseAssetItem::empty()};
    QList<ChooseAssetItem> rows;
    if (options.canChooseNull)
        rows << ChooseAssetItem::none();
    AssetStat stat;
    stat.setAssetList(assets, options.assetStatus, false, false, std::nullopt, false);
    for (const Asset& asset : stat.assetList()) {
        if (options.excludeIds.contains(asset.assetId))
            continue;
        if (options.assetType != -1 && asset.type != options.assetType)
            continue;
        rows << ChooseAssetItem::of(asset);
    }
    return rows;
}

BasePage::EventHandlers ChooseAssetSheetWidget::initEventBus()
{
    // Accounts given by the caller are not reloaded, since a load would replace them with the
    // user's full list.
    return {{QStringLiteral("asset.submit"), [this](const QVariant&) {
                 if (!hasGivenData())
                     startTask(loadData());
             }}};
}

void ChooseAssetSheetWidget::initState()
{
    // The base state goes first because refreshView works on list() and returns without effect
    // while there is none.
    AbsListSheetState<ChooseAssetItem>::initState();
    refreshView();
}

QCoro::Task<std::optional<ChooseAssetSheetWidget::Items>> ChooseAssetSheetWidget::loadFromDB()
{
    // Reads accounts of every status (-1) and leaves the choice to filterList. A failed read gives
    // nullopt rather than an empty list, so needRefresh sees it as missing data and asks the
    // server.
    const DbResult<QList<Asset>> local = AssetDao().listAllAssets(currentUserId(), -1);
    if (!local.ok())
        co_return std::nullopt;
    co_return filterList(local.value(), m_options);
}

QCoro::Task<bool> ChooseAssetSheetWidget::needRefresh(std::optional<Items> local)
{
    // Nobody to ask the server for.
    if (currentUserId().isEmpty())
        co_return false;
    // Rows are counted, not accounts: a user without accounts has the single empty row, size 1,
    // and so is always refreshed. From two rows on, the age of the last successful load decides.
    if (!local || local->size() < 2)
        co_return true;
    co_return isExpired(kRefreshKey, kRefreshIntervalMs);
}

QCoro::Task<std::optional<ChooseAssetSheetWidget::Items>> ChooseAssetSheetWidget::loadFromAPI()
{
    // The id is read once before the wait, so the request, the saving and the hidden accounts all
    // belong to the same user even if the current user changes meanwhile.
    const QString userId = currentUserId();
    const Options options = m_options; // the sheet may be gone after the wait
    const APIResult result = co_await AssetAPI().list(userId, Asset::kStatusNormal);
    if (!result.isSuccess())
        co_return std::nullopt;
    QList<Asset> assets = result.dataAs<QList<Asset>>();
    const AssetDao dao;
    // If saving fails, the server's own list is still used, so a database error does not empty the
    // sheet.
    if (const DbResult<QList<Asset>> saved = dao.savePreviewList(userId, assets, Asset::kStatusNormal);
        saved.ok())
        assets = saved.value();
    // Reached only after a successful reply; a failed request returns earlier and leaves the
    // stored time alone, so it does not postpone the next attempt.
    recordExpire(kRefreshKey);
    // The request covers normal accounts only, so hidden ones are added from the local table for
    // sheets that filter on them. If that read fails they are just left out.
    const DbResult<QList<Asset>> hidden = dao.listAllAssets(userId, Asset::kStatusHidden);
    if (hidden.ok())
        assets << hidden.value();
    co_return filterList(assets, options);
}

void ChooseAssetSheetWidget::onGetData(const std::optional<Items>& list)
{
    AbsListSheetState<ChooseAssetItem>::onGetData(list);
    // A load that brought no list leaves the present view standing; a new list needs refreshView
    // because the grid is built from a snapshot of the items.
    if (list)
        refreshView();
}

QWidget* ChooseAssetSheetWidget::buildItem(const ChooseAssetItem& item, int)
{
    if (item.isEmpty)
        return new ChooseAssetEmptyWidget([this] { chooseAssetAddType(); });
    if (item.isNone) {
        ZVListTile::Options tile;
        tile.icon = new AssetIconWidget(QString(), QString::fromLatin1(AssetGridItemWidget::kNoneIcon));
        tile.title = S::choose_asset_none();
        tile.onTap = [this] {
            if (m_onSelected)
                m_onSelected(std::nullopt);
        };
        auto* row = new ZVListTile(tile);
        row->setObjectName(QStringLiteral("ChooseAssetNoneRow"));
        return row;
    }
    AssetItemOptions options;
    options.isMultipleSelect = !supportGrid();
    // The empty and no-account rows have returned above, and filterList makes no other row without
    // an asset, so the dereference holds.
    options.isSelected = m_selection.contains(*item.asset);
    return buildAssetItem(
        *item.asset, [this](const Asset& asset) { onAssetTap(asset); }, options);
}

// Single choice reports the account and leaves m_selection untouched. Multiple choice toggles:
// tapping A, B, A leaves only B selected.
void ChooseAssetSheetWidget::onAssetTap(const Asset& asset)
{
    if (supportGrid()) {
        if (m_onSelected)
            m_onSelected(asset);
        return;
    }
    if (m_selection.contains(asset))
        m_selection.remove(asset);
    else
        m_selection.insert(asset);
    // The row that called us goes with the rebuild: rebuild from the event loop.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
    // m_selection already holds the change here, so the caller gets the new set although the rows
    // are redrawn later.
    if (m_options.onMultipleSelected)
        m_options.onMultipleSelected(m_selection);
}

QList<ActionItem> ChooseAssetSheetWidget::buildActions()
{
    // While the question is open there are no actions, not even the caller's own, so the mode
    // can't be toggled from the title before it is answered.
    if (isAskingMode())
        return {};
    if (m_options.actions)
        return *m_options.actions;
    QList<ActionItem> actions;
    if (supportGrid()) {
        ActionItem toggle;
        // The icon shows the mode in use, while the label names the mode a tap leads to.
        toggle.icon = modeIcon(isGridShown());
        toggle.semanticsLabel = isGridShown() ? S::choose_asset_mode_list() : S::choose_asset_mode_grid();
        toggle.onTap = [this] { switchShowMode(); };
        actions << toggle;
    }
    ActionItem add;
    add.text = S::common_add();
    add.onTap = [this] { chooseAssetAddType(); };
    actions << add;
    return actions;
}

// Wraps the base title in a holder and remembers its texts, so that refreshTitle can build a new
// title and swap it in without touching the rest of the sheet.
QWidget* ChooseAssetSheetWidget::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    m_title = title;
    m_subTitle = subTitle;
    auto* holder = new QWidget(this);
    m_titleHolder = new QVBoxLayout(holder);
    m_titleHolder->setContentsMargins(0, 0, 0, 0);
    m_titleWidget = AbsListSheetState<ChooseAssetItem>::buildTitle(title, subTitle);
    m_titleHolder->addWidget(m_titleWidget);
    return holder;
}

void ChooseAssetSheetWidget::refreshTitle()
{
    if (!m_titleHolder)
        return;
    QWidget* fresh = AbsListSheetState<ChooseAssetItem>::buildTitle(m_title, m_subTitle);
    // replaceWidget hands back the old layout item, which the caller must delete; the old title
    // widget itself survives that and is removed below.
    delete m_titleHolder->replaceWidget(m_titleWidget, fresh);
    // The old title may be the sender of the tap that got us here.
    m_titleWidget->hide();
    m_titleWidget->deleteLater();
    m_titleWidget = fresh;
}

bool ChooseAssetSheetWidget::isGridShown() const
{
    return supportGrid() && m_mode == kModeGrid;
}

void ChooseAssetSheetWidget::switchShowMode()
{
    // An unset mode does not equal kModeGrid, so it turns into the grid just as the list mode
    // does.
    chooseMode(m_mode == kModeGrid ? kModeList : kModeGrid);
}

void ChooseAssetSheetWidget::chooseMode(int mode)
{
    // Any value other than kModeGrid is stored as the list. The mode is set before the refreshes
    // because buildActions, isGridShown and isAskingMode all read it.
    m_mode = mode == kModeGrid ? kModeGrid : kModeList;
    KV::saveUserInt(kModeKey, *m_mode);
    refreshTitle();
    refreshView();
    // The placeholder and the indicator may show again.
    rebuild();
}

QWidget* ChooseAssetSheetWidget::buildModeQuestion(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("chooseAssetModeQuestion"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QLabel(S::choose_asset_mode_title(), box);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    const ThemeData& theme = ThemeHelper::currentTheme();
    applyTextStyle(title, TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
    title->setContentsMargins(16, 16, 16, 0);
    column->addWidget(title);
    // The tap handlers hold a guarded pointer, so an answer that arrives after the sheet is
    // destroyed does nothing.
    QPointer<ChooseAssetSheetWidget> self(this);
    const auto card = [&](bool grid) {
        SheetOptionColoredItemWidget::Params params;
        params.color = grid ? kGridColor : kListColor;
        params.icon = QIcon(SvgPicture::render(grid ? QStringLiteral("assets/icons/ic_view_grid.svg")
                                                    : QStringLiteral("assets/icons/ic_view_list.svg"),
                                               QSize(32, 32), 2.0, params.color));
        params.title = grid ? S::choose_asset_mode_grid() : S::choose_asset_mode_list();
        params.isLast = !grid;
        params.showArrow = true;
        params.onTap = [self, grid] {
            // The card goes with the answer: answer from the event loop.
            QTimer::singleShot(0, self.data(), [self, grid] {
                if (self)
                    self->chooseMode(grid ? kModeGrid : kModeList);
            });
        };
        auto* item = new SheetOptionColoredItemWidget(std::move(params), box);
        item->setObjectName(grid ? QStringLiteral("chooseAssetModeGrid")
                                 : QStringLiteral("chooseAssetModeList"));
        return item;
    };
    column->addWidget(card(true));
    column->addWidget(card(false));
    column->addSpacing(32);
    column->addStretch(1);
    return box;
}

// Brings the body in line with the mode and the rows, and can be called repeatedly. An existing
// grid is always dropped and built anew from the current items, while an open question is kept
// until the mode is known.
void ChooseAssetSheetWidget::refreshView()
{
    LazyWidgetList* rows = list();
    if (!rows)
        return;
    if (m_grid) {
        // Hidden at once because deleteLater waits for the event loop, and until then the old grid
        // would still be seen beside its successor.
        m_grid->hide();
        m_grid->deleteLater();
        m_grid = nullptr;
    }
    auto* body = qobject_cast<QGridLayout*>(rows->parentWidget()->layout());
    if (isAskingMode()) {
        rows->hide();
        if (!m_question && body) {
            // The question takes the list's place in the sheet's body.
            m_question = buildModeQuestion(rows->parentWidget());
            body->addWidget(m_question, 0, 0);
            m_question->raise();
        }
        return;
    }
    if (m_question) {
        m_question->hide();
        m_question->deleteLater();
        m_question = nullptr;
    }
    // With no rows the list stays visible instead of a blank grid. The single empty row counts as
    // one item, so in grid mode that hint is drawn by the grid.
    const bool grid = isGridShown() && itemCount() > 0;
    rows->setVisible(!grid);
    if (!grid)
        return;
    // The grid takes the list's place in the sheet's body.
    if (!body)
        return;
    m_grid = new AssetGridWidget(
        items(),
        [this](const std::optional<Asset>& asset) {
            if (m_onSelected)
                m_onSelected(asset);
        },
        rows->parentWidget());
    // The grid shares cell 0, 0 with the hidden list, and lower() puts it beneath its siblings so
    // that anything laid over the body stays on top.
    body->addWidget(m_grid, 0, 0);
    m_grid->lower();
}

void ChooseAssetSheetWidget::chooseAssetAddType()
{
    if (addAssetFlow)
        addAssetFlow(this);
}

} // namespace zv
