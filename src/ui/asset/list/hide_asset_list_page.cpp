/*
 * Shows the hidden assets in groups, or a hint with a link to the guide when there are none. The
 * state owns the data; its changed() signal leads to rebuild, which picks the view and gives the
 * lazy list a row count and a builder. Row numbers equal positions in the statistics' item list,
 * with one footer row after the last, and buildEntry relies on that match. Row actions go through
 * the hooks of AssetListPage, AssetListState::hideAsset or a named page.
 */
#include "ui/asset/list/hide_asset_list_page.h"

#include "i18n/s.h"
#include "model/asset_stat.h"
#include "net/catcher/start_task.h"
#include "ui/asset/build_asset_item.h"
#include "ui/asset/list/asset_group_common_widget.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/hide_asset_list_state.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// Wraps an entry in the side margins and records its kind as a property. Without a child it gives
// a box of height 0, which still takes up a row number.
QWidget* inset(QWidget* child, const QString& kind, int top = 0)
{
    auto* box = new QWidget;
    box->setProperty("entryKind", kind);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, top, 12, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    else
        box->setFixedHeight(0);
    return box;
}

} // namespace

HideAssetListPage::HideAssetListPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("HideAssetListPage"));
    // Lets the page take the keyboard focus, which it needs to receive F5 itself.
    setFocusPolicy(Qt::StrongFocus);
    m_state = new HideAssetListState(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::asset_title_hide();
    params.centerTitle = true;
    params.tapScrollToTop = true;
    m_refresh = new ZVRefreshAppBarButton([this] { startTask(m_state->refresh(true)); });
    m_refresh->setObjectName(QStringLiteral("refreshAction"));
    params.actions << m_refresh;
    BarActionOptions help;
    help.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg");
    help.tooltips = S::common_help();
    m_help = buildSimpleBarAction(
        nullptr, [this] { openGuide(); }, help);
    m_help->setObjectName(QStringLiteral("helpAction"));
    params.actions << m_help;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    m_body = new QStackedWidget(this);
    m_list = new LazyWidgetList(m_body);
    m_list->setObjectName(QStringLiteral("hiddenAssetList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_body->addWidget(m_list);
    // Built after m_body, which it uses as its parent.
    m_empty = buildEmptyHint();
    m_body->addWidget(m_empty);
    layout->addWidget(m_body, 1);
    connect(m_state, &HideAssetListState::changed, this, &HideAssetListPage::rebuild);
    connect(m_state, &HideAssetListState::refreshingChanged, this, [this](bool running) {
        if (m_refresh)
            m_refresh->updateRefreshState(running);
    });
    // Run once here, so the stack and the list are set up before the first signal arrives.
    rebuild();
}

HideAssetListPage::~HideAssetListPage() = default;

void HideAssetListPage::initState()
{
    QPointer<HideAssetListPage> self(this);
    // Put off to the next turn of the event loop, so the refresh starts after the page's set-up
    // has returned; the guard covers a page closed by then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->m_state->autoRefresh());
    });
}

QAbstractScrollArea* HideAssetListPage::primaryScrollArea() const
{
    return m_list;
}

void HideAssetListPage::keyPressEvent(QKeyEvent* event)
{
    // Other keys go on to the base page; F5 is accepted here so that it travels no further.
    if (event->key() == Qt::Key_F5) {
        startTask(m_state->refresh(true));
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

// The whole surface is the tap target, not just the underlined line. The equal stretches above and
// below keep the content in the middle.
QWidget* HideAssetListPage::buildEmptyHint()
{
    auto* surface = new TapSurface(m_body);
    surface->setObjectName(QStringLiteral("hiddenAssetEmpty"));
    surface->setFill(QColor(Qt::transparent));
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    EmptyListHintWidget::Options options;
    options.title = S::asset_hide_empty();
    column->addWidget(new EmptyListHintWidget(options, surface), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* guide = new PlainLabel(S::asset_hide_guide(), surface);
    guide->setObjectName(QStringLiteral("hiddenAssetGuide"));
    guide->setAlignment(Qt::AlignCenter);
    applyTextStyle(guide, buildHintTextStyle(ThemeHelper::currentTheme().hintColor));
    // Taken after the text style is applied, so the underline is added to the styled font.
    QFont font = guide->font();
    font.setUnderline(true);
    guide->setFont(font);
    column->addWidget(guide, 0, Qt::AlignHCenter);
    column->addStretch(1);
    surface->setOnTap([this] { openGuide(); });
    return surface;
}

void HideAssetListPage::openGuide()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QStringLiteral("assets/hide_asset.html")));
}

void HideAssetListPage::rebuild()
{
    const bool hasRows = !m_state->assetStat().itemList().isEmpty();
    // The bar's help is needed only beside rows, as the empty view opens the same guide itself.
    m_help->setVisible(hasRows);
    m_body->setCurrentWidget(hasRows ? static_cast<QWidget*>(m_list) : m_empty);
    // One more than the items, for the footer: 7 items take rows 0 to 6 and the footer row 7. An
    // empty list still has its footer row, though the hint covers it.
    const int count = int(m_state->assetStat().itemList().size()) + 1;
    // The list calls the builder later, as rows come into view, so the page is guarded; a plain
    // widget stands in if it is gone.
    QPointer<HideAssetListPage> self(this);
    m_list->setRows(count,
                    [self](int index) -> QWidget* { return self ? self->buildEntry(index) : new QWidget; });
}

QWidget* HideAssetListPage::buildEntry(int index)
{
    const AssetStat& stat = m_state->assetStat();
    const QList<AssetItem>& items = stat.itemList();
    // Checked before items.at(index), which must not be called beyond the end.
    if (index >= items.size())
        return inset(new ResponsiveListFooter, QStringLiteral("footer"));
    const AssetItem& item = items.at(index);
    QPointer<HideAssetListPage> self(this);
    // An item with an asset is an asset row; one without is a group header.
    if (item.asset) {
        // A row of a collapsed group stays as an empty box. Leaving it out would shift the later
        // rows away from their items, and toggleGroup would get the wrong index.
        if (!item.visible)
            return inset(nullptr, QStringLiteral("empty"));
        // Takes the address of the static hook, not a copy, so the hook is looked up at the tap:
        // one filled after the row was built still works, and an empty one does nothing.
        const auto with = [self](const std::function<void(QWidget*, const Asset&)>* action) {
            return [self, action](const Asset& asset) {
                if (self && *action)
                    (*action)(self, asset);
            };
        };
        AssetItemOptions options;
        // Every row here is hidden: the label would say nothing.
        options.showHideLabel = false;
        // "Cancel Hide" acts at once, without the asset list's question.
        options.hideCallback = [](const Asset& asset) { AssetListState::hideAsset(asset); };
        // The asset's own status is passed on, so the order page is asked for the hidden assets of
        // this type.
        options.sortCallback = [self](const Asset& asset) {
            if (self)
                NamedPages::open(self, PageNames::kAssetSort,
                                 {{QStringLiteral("type"), asset.type},
                                  {QStringLiteral("stype"), -1},
                                  {QStringLiteral("status"), asset.status}});
        };
        options.editCallback = with(&AssetListPage::gotoEdit);
        options.deleteCallback = with(&AssetListPage::deleteAsset);
        // Only cards and common accounts have a details page here; a hidden
        // debt or loan row opens nothing.
        const auto open = [self](const Asset& asset) {
            if (self && (asset.type == Asset::kTypeCredit || asset.isCommon()) && AssetListPage::gotoDetails)
                AssetListPage::gotoDetails(self, asset);
        };
        return inset(buildAssetItem(*item.asset, open, options),
                     QStringLiteral("asset:") + QString::number(item.asset->assetId));
    }
    // Toggling can lead to rebuild, which replaces the rows, including the header whose tap is
    // still being handled. Waiting for the next turn of the event loop lets that handler return
    // first.
    const auto toggle = [self, index] {
        QTimer::singleShot(0, self.data(), [self, index] {
            if (self)
                self->m_state->toggleGroup(index);
        });
    };
    // The header gets the collapsed state, the reverse of visible, and a gap of 12 above to set
    // the groups apart.
    return inset(new AssetGroupCommonWidget(stat, item, !item.visible, toggle),
                 QStringLiteral("group:") + QString::number(item.type), 12);
}

} // namespace zv
