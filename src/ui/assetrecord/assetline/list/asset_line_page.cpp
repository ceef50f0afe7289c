/*
 * Lays out one asset's balance history and turns taps into calls on the state, which holds the
 * months and the flags. The constructor connects the state's two signals before initState asks for
 * the first load; after that stateChanged refreshes the bars and the visible page, and
 * historyChanged rebuilds the list. Rows are built by position: chart card, header, months,
 * footer. Taps on a month arrive as a place in the ascending history, so their handlers do not
 * depend on the order shown. Edits, saves and resets go to the state, and its signals bring the
 * result back to the widgets.
 */
#include "ui/assetrecord/assetline/list/asset_line_page.h"

#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "net/catcher/start_task.h"
#include "ui/assetrecord/assetline/card/asset_line_chart_widget.h"
#include "ui/assetrecord/assetline/list/asset_line_empty_widget.h"
#include "ui/assetrecord/assetline/list/asset_line_list_model.h"
#include "ui/assetrecord/assetline/list/asset_line_state.h"
#include "ui/assetrecord/assetline/list/asset_snapshot_group_widget.h"
#include "ui/assetrecord/assetline/list/asset_snapshot_item_widget.h"
#include "ui/assetrecord/balance_line_chart_builder.h"
#include "ui/assetrecord/chart_ratio_box.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/amount_fit_group.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/picker/range_year_switch_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv {

namespace {

// Row positions are worked out from this count in firstMonthRow, rebuildList and buildRow, so a
// further fixed row needs its own branch in buildRow as well.
constexpr int kFixedRows = 1; // the chart card before the header and the months

QWidget* twoLineTitle(const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new PlainLabel(S::asset_line(), box);
    title->setObjectName(QStringLiteral("pageTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    auto* sub = new PlainLabel(name, box);
    sub->setObjectName(QStringLiteral("assetName"));
    sub->setAlignment(Qt::AlignCenter);
    applyTextStyle(sub, buildHintTextStyle(ThemeHelper::currentTheme().hintColor));
    column->addWidget(title);
    column->addWidget(sub);
    return box;
}

} // namespace

AssetLinePage::AssetLinePage(Key key, Asset asset, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(kPageName);
    // The state comes first: the model connects to it, and the title and the year switch below
    // read the asset and the range from it.
    m_state = new AssetLineState(std::move(asset), this);
    m_model = new AssetLineListModel(m_state, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.titleWidget = twoLineTitle(m_state->asset().name, nullptr);
    params.centerTitle = true;
    params.tapScrollToTop = true;
    RangeYearSwitchWidget::Params range;
    range.span = 4;
    // Before any choice the range ends in the current year, so that year becomes the switch's last
    // one.
    range.maxYear = m_state->range().second;
    m_range = new RangeYearSwitchWidget(range, [this](const QPair<int, int>& years) {
        m_state->setRange(years.first, years.second);
    });
    m_range->setObjectName(QStringLiteral("rangeSwitch"));
    params.actions << m_range;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);

    // The order of the two pages matters: refreshBars picks them by number, 0 for the busy
    // indicator and 1 for the list.
    m_body = new QStackedWidget(this);
    auto* busyPage = new QWidget(m_body);
    auto* busyLayout = new QVBoxLayout(busyPage);
    m_busy = new ActivityIndicator(20, QColor(), busyPage);
    m_busy->setObjectName(QStringLiteral("historyBusy"));
    busyLayout->addWidget(m_busy, 0, Qt::AlignCenter);
    m_body->addWidget(busyPage);
    m_list = new LazyWidgetList(m_body);
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEstimatedRowHeight(64);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // On a wide window the chart and the months keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    const QColor error = ThemeHelper::currentTheme().scheme.error;
    // The buttons stand under the months' column; one of the two bars shows.
    auto* bars = new QWidget(this);
    auto* barsColumn = new QVBoxLayout(bars);
    barsColumn->setContentsMargins(0, 0, 0, 0);
    barsColumn->setSpacing(0);
    m_viewBar = new QWidget(bars);
    m_viewBar->setObjectName(QStringLiteral("viewBar"));
    auto* viewRow = new QHBoxLayout(m_viewBar);
    viewRow->setContentsMargins(16, 8, 16, 12);
    viewRow->setSpacing(12);
    auto* rules = new ZVSecondaryButton(S::asset_line_see_rules(), [this] { showRules(); }, m_viewBar);
    rules->setObjectName(QStringLiteral("rulesButton"));
    auto* adjust = new ProcessButton(S::asset_line_adjust_by_user(), [this] { m_state->startAdjust(); }, m_viewBar);
    adjust->setObjectName(QStringLiteral("adjustButton"));
    viewRow->addWidget(rules, 1);
    viewRow->addWidget(adjust, 1);
    barsColumn->addWidget(m_viewBar);

    m_adjustBar = new QWidget(bars);
    m_adjustBar->setObjectName(QStringLiteral("adjustBar"));
    auto* adjustRow = new QHBoxLayout(m_adjustBar);
    adjustRow->setContentsMargins(16, 8, 16, 12);
    adjustRow->setSpacing(12);
    m_save = new ProcessButton(S::common_save(), [this] { saveAdjust(); }, m_adjustBar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    ProcessButton::Options resetOptions;
    resetOptions.bgColor = error;
    m_reset = new ProcessButton(S::common_reset(), [this] { resetAdjust(); }, resetOptions, m_adjustBar);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    auto* cancel = new ZVSecondaryButton(S::common_cancel(), [this] { m_state->cancelAdjust(); }, m_adjustBar);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    adjustRow->addWidget(m_save, 1);
    adjustRow->addWidget(m_reset, 1);
    adjustRow->addWidget(cancel, 1);
    barsColumn->addWidget(m_adjustBar);
    layout->addWidget(new ReadableColumn(bars, ReadableColumn::kWidth, this));

    // The model connected to historyChanged in its own constructor, so it has been reset by the
    // time rebuildList runs for the same signal.
    connect(m_state, &AssetLineState::stateChanged, this, [this] { refreshBars(); });
    connect(m_state, &AssetLineState::historyChanged, this, [this] { rebuildList(); });
    // No signal has been sent yet, so this call sets the first look: the view bar shown, the
    // adjust bar hidden and the busy page in front.
    refreshBars();
}

AssetLinePage::~AssetLinePage() = default;

void AssetLinePage::start(QWidget* context, const Asset& asset)
{
    gotoPage(context, BasePage::create<AssetLinePage>(asset));
}

void AssetLinePage::registerPages()
{
    NamedPages::setBuilder(PageNames::kAssetLine, [](const QVariantMap& args) -> QWidget* {
        const QVariant asset = args.value(QStringLiteral("asset"));
        // A missing argument gives an invalid variant, which cannot convert either, so both a
        // missing and a wrong "asset" end in a null page.
        if (!asset.canConvert<Asset>())
            return nullptr;
        return BasePage::create<AssetLinePage>(asset.value<Asset>());
    });
}

void AssetLinePage::initState()
{
    // The load only queues the read, and the signals are already connected, so the page hears of
    // the result.
    m_state->load();
}

QAbstractScrollArea* AssetLinePage::primaryScrollArea() const
{
    return m_list;
}

int AssetLinePage::firstMonthRow() const
{
    // Row 0 is the chart card and row 1 the header, so the months start at row 2. This holds only
    // while there are months; without them row 1 is the footer.
    return kFixedRows + 1;
}

// Derives every visible control from the state's flags and keeps nothing itself, so it can be
// called at any time and any number of times. The year switch goes away in adjust mode, where the
// state refuses a new range anyway. Save appears only once a typed value has changed a month.
void AssetLinePage::refreshBars()
{
    const bool adjusting = m_state->adjusting();
    m_range->setVisible(!adjusting);
    m_viewBar->setVisible(!adjusting);
    m_adjustBar->setVisible(adjusting);
    m_save->setVisible(m_state->changed());
    m_save->setLoading(m_state->saving());
    m_reset->setLoading(m_state->resetting());
    m_body->setCurrentIndex(m_state->isLoaded() ? 1 : 0);
}

// Replaces all rows after any change to the months, their order or their shown values. Widgets are
// made anew rather than updated, so a row may take its texts once, when it is built.
void AssetLinePage::rebuildList()
{
    // A finished load sends historyChanged before stateChanged, so the bars and the visible page
    // are brought up to date here first.
    refreshBars();
    if (!m_state->isLoaded())
        return;
    // New rows would lose the place in the list; the position is read before they are set and put
    // back after, so an edit far down does not throw the user to the top.
    const int scroll = m_list->verticalScrollBar()->value();
    const int months = m_model->rowCount();
    // Chart card, then the header and the months when there are any, then the footer.
    const int count = kFixedRows + (months > 0 ? months + 1 : 0) + 1;
    // The rows on their way out leave the old group with it.
    delete m_amounts;
    // The new group must exist before setRows, because buildRow hands it to the month labels.
    m_amounts = new AmountFitGroup(this);
    m_list->setRows(count, [this](int row) { return buildRow(row); });
    m_list->verticalScrollBar()->setValue(scroll);
}

// Maps a list position to its widget. With 60 months there are 63 rows: 0 is the chart card, 1 the
// header, 2 to 61 the months and 62 the footer. With no months there are two, and row 1 falls
// through both conditions to the footer.
QWidget* AssetLinePage::buildRow(int row)
{
    const int months = m_model->rowCount();
    if (row == 0)
        return buildChartCard();
    if (months > 0 && row == kFixedRows) {
        // The row keeps these callbacks, so they hold a guarded pointer and do nothing once the
        // page is gone.
        QPointer<AssetLinePage> self(this);
        auto* header = new AssetSnapshotGroupWidget(
            m_state->newestFirst(),
            [self] {
                if (self)
                    self->m_state->toggleOrder();
            },
            [self] {
                if (self)
                    self->showDiffTips();
            });
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(16, 0, 16, 0);
        l->addWidget(header);
        return box;
    }
    // Row 2 gives month row 0. The footer of a 60-month list is row 62, which gives 60 and fails
    // the upper bound below.
    const int monthRow = row - kFixedRows - 1;
    if (months > 0 && monthRow >= 0 && monthRow < months) {
        QPointer<AssetLinePage> self(this);
        AssetSnapshotItemWidget::Actions actions;
        actions.onDiffTap = [self](int i) {
            if (self)
                self->onDiffTap(i);
        };
        actions.onBalanceTap = [self](int i) {
            if (self)
                self->onBalanceTap(i);
        };
        // The model index carries the order shown, so the last-row mark goes to the bottom row on
        // screen, whichever month that is.
        auto* item = new AssetSnapshotItemWidget(m_model->index(monthRow), m_state->adjusting(),
                                                 monthRow == months - 1, std::move(actions));
        item->diffLabel()->setFitGroup(m_amounts);
        item->balanceLabel()->setFitGroup(m_amounts);
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(16, 0, 16, 0);
        l->addWidget(item);
        return box;
    }
    return new ResponsiveListFooter();
}

// Draws the history as it stands at the time of the call; later changes reach the chart because
// rebuildList replaces this row with the others. The chart is given the ratio of the box that
// holds it, so the two agree.
QWidget* AssetLinePage::buildChartCard()
{
    auto* box = new QWidget;
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new RoundedCard(CornerRadii::all(12), [] { return ThemeHelper::currentTheme().cardColor; });
    card->setObjectName(QStringLiteral("chartCard"));
    auto* inner = new QWidget(card);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(8, 8, 8, 8);
    auto* area = new ChartRatioBox(getChartRatio(this), inner);
    if (m_state->history().isEmpty())
        area->addLayer(new AssetLineEmptyWidget);
    else
        area->addLayer(new AssetLineChartWidget(m_state->history(), area->ratio()));
    column->addWidget(area);
    card->setContent(inner);
    outer->addWidget(card);
    return box;
}

// Opens the asset's bills for the tapped month. There is no check for the live month or for adjust
// mode, so the tap works in all of them.
void AssetLinePage::onDiffTap(int historyIndex)
{
    if (historyIndex < 0 || historyIndex >= m_state->history().size())
        return;
    const AssetSnapshot& s = m_state->history().at(historyIndex);
    // The epoch seconds are read in local time, so the title and the filter name the month as the
    // user's clock has it. A time in March 2024 gives the filter (2024, 3).
    const QDateTime time = QDateTime::fromSecsSinceEpoch(s.time);
    QVariantMap args;
    args.insert(QStringLiteral("title"), DateTimeExtension::formattedMonth(time));
    args.insert(QStringLiteral("filter"),
                QVariant::fromValue(DateFilter::create(time.date().year(), time.date().month())));
    args.insert(QStringLiteral("asset"), QVariant::fromValue(m_state->asset()));
    // True only for the month in which the asset was created.
    args.insert(QStringLiteral("showInitValue"), isSameMonth(s.time, m_state->asset().createtime));
    // On the first tap this sends historyChanged and so rebuilds the rows; the arguments are
    // complete by then, and nothing below reads the tapped row.
    m_state->hideClickHint();
    NamedPages::open(this, PageNames::kBillListByAsset, args);
}

// The live month explains itself in a dialog in either mode and can never be typed over. Any other
// month answers only in adjust mode, with a field for its new balance.
void AssetLinePage::onBalanceTap(int historyIndex)
{
    if (historyIndex < 0 || historyIndex >= m_state->history().size())
        return;
    const AssetSnapshot& s = m_state->history().at(historyIndex);
    if (s.isRealtimeValue) {
        DialogReactOptions options;
        options.withCancel = false;
        options.confirmText = S::common_close();
        options.barrierDismissible = true;
        openDialogReact(this, S::common_tips(),
                        S::asset_line_realtime_ms1() + QStringLiteral("\n\n") + S::asset_line_realtime_ms2(),
                        std::move(options));
        return;
    }
    if (!m_state->adjusting())
        return;
    TextFieldAlertOptions options;
    options.barrierDismissible = true;
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    options.inputFormatters = [](QLineEdit* field) {
        installMoneyInput(field, ZVMoneyFormatter::getInputFormatterForMoney(2, 12));
    };
    MoneyFormatOptions money;
    // Two decimals, as in the input formatter above, so the text the field starts with has a form
    // the user could have typed.
    money.decimals = 2;
    QPointer<AssetLinePage> self(this);
    openTextFieldAlertDialog(
        this, BalanceLineChartBuilder::monthText(s.time) + S::asset_line_adjust_title(), QString(),
        formatMoney(s.value, money),
        [self, historyIndex](const QString& text) {
            // The lambda keeps the index rather than the snapshot, since the history may change
            // while the dialog is open. adjustValue checks the index and the mode again, and
            // ignores an amount the month already shows.
            if (self)
                self->m_state->adjustValue(historyIndex, ZVMoneyFormatter::string2Double(text));
        },
        options);
}

void AssetLinePage::showRules()
{
    openSheet(this, [](QWidget* sheet) -> QWidget* {
        BaseTipsListSheet::Params params;
        params.title = S::common_tips();
        params.confirmText = S::common_see_more();
        QPointer<QWidget> guard(sheet);
        params.onConfirm = [guard](QWidget* content) {
            // The window is taken before the sheet closes, because the sheet may be gone
            // afterwards and the help page needs a living widget to open from.
            QWidget* context = guard ? guard->window() : nullptr;
            closeSheet(content);
            if (context)
                GotoHandler::openGoto(context, GotoHandler::helpSiteUrl(QStringLiteral("assetrecord/asset_line.html")));
        };
        return new IndexTipsListSheet(params, {S::asset_line_tips_1(), S::asset_line_tips_2(), S::asset_line_tips_3()});
    });
}

void AssetLinePage::showDiffTips()
{
    DialogReactOptions options;
    options.withCancel = false;
    options.confirmText = S::common_close();
    openDialogReact(this, S::asset_line_diff_what(), S::asset_line_diff_tips(), std::move(options));
}

// Asks first, then starts the state's save as a task. The flags are tested here to keep a second
// dialog from opening during a call, and once more inside save, since time passes before the user
// confirms.
void AssetLinePage::saveAdjust()
{
    if (m_state->saving() || m_state->resetting())
        return;
    QPointer<AssetLinePage> self(this);
    DialogReactOptions options;
    options.confirmCallback = [self] {
        if (self)
            startTask(self->m_state->save());
    };
    openDialogReact(this, S::common_tips(), S::asset_line_save_confirm_msg(), std::move(options));
}

// Follows the same path as saveAdjust, but in the error colour, because confirming removes stored
// months and not just the typing.
void AssetLinePage::resetAdjust()
{
    if (m_state->saving() || m_state->resetting())
        return;
    QPointer<AssetLinePage> self(this);
    DialogReactOptions options;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    options.confirmCallback = [self] {
        if (self)
            startTask(self->m_state->reset());
    };
    openDialogReact(this, S::common_tips(), S::asset_line_reset_confirm_msg(), std::move(options));
}

} // namespace zv
