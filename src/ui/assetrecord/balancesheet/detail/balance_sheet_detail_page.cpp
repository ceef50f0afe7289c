/*
 * Shows one month's sheet as a header and a scrolling list of rows, all made from the state
 * object. The constructor sets up the bar and the scroll area once; rebuild() then replaces the
 * whole list body whenever the state emits changed() or the theme switches between light and dark.
 * A refresh event only starts the state's reload(), and the page hears of its progress through the
 * same signal.
 */
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_asset_widget.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_state.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_group_widget.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_header_widget.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_sub_group_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

/// The title in the type of every page's title and at the same distance from
/// the bar's top, the month under it: the bar grows by the month's line
/// instead of squeezing both lines into a one-line bar.
QWidget* detailTitle(const QString& month)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(0);
    auto* title = new PlainLabel(S::balance_sheet(), box);
    title->setObjectName(QStringLiteral("pageTitle"));
    // Its colour is the bar's, whichever the theme.
    applyTextStyle(title, TextStyle{QColor(), t.titleLarge.size + 1, QFont::Bold});
    auto* sub = new PlainLabel(month, box);
    sub->setObjectName(QStringLiteral("pageMonth"));
    applyTextStyle(sub, t.bodySmall);
    // Half the height left over in a one-line bar goes above the title: with a bar of 56 and a
    // title of 28 the margin would be 14. The lower bound of 0 keeps a large font from giving a
    // negative margin.
    const int margin = std::max(0, (ZVAppBar::kHeight - title->sizeHint().height()) / 2);
    column->setContentsMargins(0, margin, 0, margin);
    column->addWidget(title);
    column->addWidget(sub);
    return box;
}

} // namespace

BalanceSheetDetailPage::BalanceSheetDetailPage(Key key, DateFilter dateFilter, BalanceSheet sheet,
                                               QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(kPageName);
    // The month text must be made first, as the next statement moves the filter away.
    const QString month = monthTitle(dateFilter);
    m_state = new BalanceSheetDetailState(std::move(dateFilter), std::move(sheet), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.titleWidget = detailTitle(month);
    params.tapScrollToTop = true;
    auto* bar = new ZVAppBar(params, this);
    // The bar never gets lower than the usual height, and grows when title, month and margins need
    // more.
    bar->setFixedHeight(std::max(int(ZVAppBar::kHeight), bar->titleWidget()->sizeHint().height()));
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("balanceSheetList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyThinScrollBar(m_scroll->verticalScrollBar());
    layout->addWidget(m_scroll, 1);

    // The state emits nothing while it is constructed, so the first list needs the direct call
    // below.
    connect(m_state, &BalanceSheetDetailState::changed, this, [this] { rebuild(); });
    rebuild();
}

BalanceSheetDetailPage::~BalanceSheetDetailPage() = default;

void BalanceSheetDetailPage::start(QWidget* context, const BalanceSheet& sheet)
{
    // The conversion is in local time, as in the state's reload(), so both place a sheet in the
    // same month.
    const QDate d = QDateTime::fromSecsSinceEpoch(sheet.timeInSec).date();
    gotoPage(context, BasePage::create<BalanceSheetDetailPage>(
                          DateFilter::newMonthFilter(d.year(), d.month()), sheet));
}

QString BalanceSheetDetailPage::monthTitle(const DateFilter& filter)
{
    // The width of 2 with a fill of 0 turns month 3 into "03", so the year 2024 gives "2024-03".
    return QString::number(filter.year) + QLatin1Char('-') +
           QStringLiteral("%1").arg(filter.month, 2, 10, QLatin1Char('0'));
}

QAbstractScrollArea* BalanceSheetDetailPage::primaryScrollArea() const
{
    return m_scroll;
}

BasePage::EventHandlers BalanceSheetDetailPage::initEventBus()
{
    // A payload that is not a number leaves the id empty: the month is still reloaded, but no row
    // spins meanwhile.
    return {{QStringLiteral("asset_trend.refresh"), [this](const QVariant& value) {
                 std::optional<qint64> id;
                 bool ok = false;
                 const qint64 n = value.toLongLong(&ok);
                 if (ok)
                     id = n;
                 startTask(m_state->reload(id));
             }}};
}

void BalanceSheetDetailPage::changeEvent(QEvent* event)
{
    BasePage::changeEvent(event);
    // The rows take the theme's colours when they are made: a new theme (a
    // new application palette) makes them again, once the palette has
    // reached every widget.
    if (event->type() != QEvent::PaletteChange || m_restyleQueued ||
        ThemeHelper::currentTheme().isDark() == m_builtDark)
        return;
    // Further palette events are ignored until the queued call has run, so one theme switch makes
    // the rows again once.
    m_restyleQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_restyleQueued = false;
            // The theme may have switched back while the call was waiting; the rows then still
            // fit.
            if (ThemeHelper::currentTheme().isDark() == m_builtDark)
                return;
            // The month label sits in the bar, which rebuild() does not touch, so it is restyled
            // here, found by the name detailTitle() gave it.
            if (auto* month = findChild<QLabel*>(QStringLiteral("pageMonth")))
                applyTextStyle(month, ThemeHelper::currentTheme().bodySmall);
            rebuild();
        },
        Qt::QueuedConnection);
}

void BalanceSheetDetailPage::rebuild()
{
    // Records the theme this body is made for; changeEvent() compares against it to tell whether
    // the rows are out of date.
    m_builtDark = ThemeHelper::currentTheme().isDark();
    // Read before the body is replaced and set again at the end, so that a reload does not throw
    // the reader back to the top.
    const int scroll = m_scroll->verticalScrollBar()->value();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("balanceSheetBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_rows.clear();

    const BalanceSheet& sheet = m_state->sheet();
    m_header = new BalanceSheetHeaderWidget(sheet.getDebtRatio(), body);
    m_column->addWidget(m_header);
    const std::optional<qint64> refreshing = m_state->refreshingAssetId();
    for (const BalanceSheetItemWrapper& row : sheet.items) {
        QWidget* w = nullptr;
        if (row.type == BalanceSheetItemWrapper::kTypeItem) {
            // Needs a refreshing id and a snapshot for the same asset; with no id set, no row
            // spins.
            const bool spins = refreshing && row.snap && row.snap->assetId == *refreshing;
            w = new BalanceSheetAssetWidget(row, spins, body);
        } else if (row.isGroupHeader()) {
            // Any group header that is not the asset group is shown as the liability group, with
            // that title and total.
            const bool assets = row.type == BalanceSheetItemWrapper::kTypeAssetGroup;
            w = new BalanceSheetGroupWidget(assets ? S::balance_sheet_asset() : S::balance_sheet_liability(),
                                            assets ? sheet.assetTotal() : sheet.liabilityTotal(), body);
            // Groups stand apart from one another.
            if (!m_rows.isEmpty())
                m_column->addSpacing(12);
            // The head has no side margins of its own, so a box adds the 16 that asset rows bring
            // themselves. m_rows holds the head, not the box.
            auto* box = new QWidget(body);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(16, 0, 16, 0);
            l->addWidget(w);
            m_column->addWidget(box);
            m_rows << w;
            continue;
        } else {
            // Every remaining row type ends here as a sub-group strip, boxed like the group heads.
            auto* strip = new BalanceSheetSubGroupWidget(row.subType, body);
            auto* box = new QWidget(body);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(16, 0, 16, 0);
            l->addWidget(strip);
            m_column->addWidget(box);
            m_rows << strip;
            continue;
        }
        m_column->addWidget(w);
        m_rows << w;
    }
    m_column->addSpacing(24);
    // The stretch takes the spare height of a short list, which keeps the rows at the top. With
    // the spacings around it, at least 88 stay free under the last row.
    m_column->addStretch(1);
    m_column->addSpacing(64);
    // The scroll area deletes the previous body here, and with it the old header and rows.
    // Pointers taken from header() or rows() before a rebuild must not be used after it.
    m_scroll->setWidget(body);
    m_scroll->verticalScrollBar()->setValue(scroll);
}

} // namespace zv
