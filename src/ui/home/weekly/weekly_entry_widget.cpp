/*
 * Loads weekly statistics for the current code and shows them as a title, a total and a chart in a
 * card that sets its own height. New params reach onParams, which has applyCode set the title and
 * size and scheduleLoad queue a load on the event loop; load then passes the result to showData
 * and publishes it to HomeState. A generation counter ties each queued load to the params that
 * asked for it. Data set elsewhere arrives by HomeState's signal and takes the same showData path.
 * registerPage connects the card and its data to the month list.
 */
#include "ui/home/weekly/weekly_entry_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "model/home/weekly_entry_data.h"
#include "net/book_manager.h"
#include "net/currency_helper.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/weekly/weekly_chart_widget.h"
#include "ui/home/weekly/weekly_entry_helper.h"
#include "ui/home/weekly/weekly_entry_setting_sheet.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kWeeklySide = 12;
constexpr int kWeeklyBottom = 8;
constexpr int kWeeklyMenuIcon = 20;

} // namespace

WeeklyEntryWidget::WeeklyEntryWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kPageName));
    // A row of a list: the list gives the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The body is placed by hand: a layout of the card itself would answer
    // the owner's height-for-width questions instead of the card.
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    // The background starts kTopMargin below the widget's top edge, so the body's top margin is
    // that gap plus 12 of padding, 24 in all. heightForWidth adds up the same margins and spacings
    // by hand and has to change with them.
    column->setContentsMargins(kWeeklySide, kTopMargin + 12, kWeeklySide, kWeeklyBottom);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new PlainLabel(QString(), m_body);
    m_title->setObjectName(QStringLiteral("weeklyTitle"));
    applyThemedTextStyle(m_title, [](const ThemeData& t) {
        return TextStyle{t.bodyLarge.color, t.bodyLarge.size, QFont::Bold};
    });
    texts->addWidget(m_title);
    m_total = new PlainLabel(QString(), m_body);
    m_total->setObjectName(QStringLiteral("weeklyTotal"));
    applyThemedTextStyle(m_total, [](const ThemeData& t) { return t.bodySmall; });
    texts->addWidget(m_total);
    header->addLayout(texts, 1);
    m_more = new QToolButton(m_body);
    m_more->setObjectName(QStringLiteral("weeklyMore"));
    m_more->setAutoRaise(true);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setFocusPolicy(Qt::NoFocus);
    m_more->setToolTip(S::common_setting());
    // The pixmap has the hint colour baked in, so a theme change needs a new one. The same lambda
    // paints it now and is handed to the watcher for later changes.
    const auto paintMore = [more = m_more] {
        const QPixmap dots = KitIcon::pixmap(KitIcon::Kind::More, ThemeHelper::currentTheme().hintColor,
                                             kWeeklyMenuIcon, more->devicePixelRatioF());
        more->setIcon(QIcon(dots.transformed(QTransform().rotate(90))));
    };
    paintMore();
    new ThemeChangeWatcher(m_more, paintMore);
    m_more->setIconSize(QSize(kWeeklyMenuIcon, kWeeklyMenuIcon));
    m_more->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_more, &QToolButton::clicked, this, [this] { openSettings(); });
    header->addWidget(m_more, 0, Qt::AlignTop);
    column->addLayout(header);

    m_chartArea = new QWidget(m_body);
    m_chartArea->setObjectName(QStringLiteral("weeklyChartArea"));
    // One page fills the area at a time: the blank page while loading, the error text after a
    // failure, or the chart that showData adds.
    m_chartStack = new QStackedLayout(m_chartArea);
    m_empty = new QWidget(m_chartArea);
    m_chartStack->addWidget(m_empty);
    m_errorLabel = new PlainLabel(QString(), m_chartArea);
    m_errorLabel->setObjectName(QStringLiteral("weeklyError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_chartStack->addWidget(m_errorLabel);
    column->addWidget(m_chartArea);

    HomeState& home = HomeState::instance();
    // Passing this as the context ends both connections when the card is destroyed, while
    // HomeState lives on.
    connect(&home, &HomeState::weeklyParamsChanged, this, &WeeklyEntryWidget::onParams);
    connect(&home, &HomeState::weeklyDataChanged, this, [this] {
        // Data published by this card's load is already shown; data dropped
        // by new params is followed by their load.
        if (const auto data = HomeState::instance().weeklyData())
            showData(data);
    });
    // The signals report later changes only, so the state HomeState already holds is taken over
    // here. Existing data is shown at once; without it a load is queued.
    m_params = home.weeklyParams();
    applyCode();
    if (const auto data = home.weeklyData())
        showData(data);
    else
        scheduleLoad();
}

WeeklyEntryWidget::~WeeklyEntryWidget() = default;

void WeeklyEntryWidget::registerPage()
{
    NamedPages::setBuilder(QString::fromLatin1(kPageName), [](const QVariantMap&) { return new WeeklyEntryWidget; });
    // The step asks HomeState for the data on each call instead of capturing it, so it follows
    // reloads. With no data loaded it answers false.
    MainBillListForMobile::weeklyStep() = [](MainBillListForMobile::BillChange change, const Bill& bill) {
        const std::shared_ptr<WeeklyEntryData> data = HomeState::instance().weeklyData();
        if (!data)
            return false;
        switch (change) {
        case MainBillListForMobile::BillChange::Add:
            return data->add(bill);
        case MainBillListForMobile::BillChange::Update:
            return data->update(bill);
        case MainBillListForMobile::BillChange::Remove:
            return data->remove(bill);
        }
        return false;
    };
}

QString WeeklyEntryWidget::totalText(int code, double total)
{
    if (WeeklyEntryData::valueKind(code) == WeeklyEntryData::ValueKind::None)
        return {};
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return S::common_total() + QLatin1Char(' ') + formatMoney(total, options);
}

void WeeklyEntryWidget::onParams(const WeeklyEntryStatParams& params)
{
    // The params are stored before the two calls, because both read the code from m_params.
    m_params = params;
    applyCode();
    scheduleLoad();
}

// The title is set before followWidth because its size hint counts towards the card's height. For
// code -1 the body is hidden and the height becomes 0.
void WeeklyEntryWidget::applyCode()
{
    const bool hidden = m_params.code == -1;
    m_body->setVisible(!hidden);
    m_title->setText(WeeklyEntryHelper::titleOf(m_params.code));
    followWidth();
}

void WeeklyEntryWidget::scheduleLoad()
{
    // Each call takes a new number, so when params change twice before the timers fire, the first
    // load finds a newer generation and returns without touching the database.
    const int generation = ++m_generation;
    m_phase = Phase::Loading;
    m_error.clear();
    m_chartStack->setCurrentWidget(m_empty);
    if (m_chart) {
        m_chart->deleteLater();
        // Cleared at once, since the old chart lives until the event loop deletes it and showData
        // would otherwise take it for a current one.
        m_chart = nullptr;
    }
    m_total->setText(totalText(m_params.code, 0));
    // With this as the context, the call is dropped if the card is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this, generation] { load(generation); });
}

void WeeklyEntryWidget::load(int generation)
{
    // Only the latest load counts; an older one was replaced.
    if (generation != m_generation)
        return;
    const int code = m_params.code;
    DbResult<std::shared_ptr<WeeklyEntryData>> result =
        WeeklyEntryHelper::loadData(code, BookManager::instance().getCurrentBookId());
    // Failures and null results count as well; replaced loads have already returned.
    ++m_loads;
    if (!result) {
        m_phase = Phase::Failed;
        m_error = result.error();
        m_total->clear();
        m_errorLabel->setText(QStringLiteral("ERROR ") + m_error);
        m_chartStack->setCurrentWidget(m_errorLabel);
        return;
    }
    std::shared_ptr<WeeklyEntryData> data = std::move(result).value();
    // A null result is not an error: the blank page and the zero total from scheduleLoad stay, and
    // nothing is published.
    if (!data) {
        m_phase = Phase::Loaded;
        return;
    }
    // Showing comes before publishing, so that when the change signal leads back into showData,
    // the data is recognised as shown and no second chart is built.
    showData(data);
    HomeState::instance().setWeeklyData(data);
}

void WeeklyEntryWidget::showData(const std::shared_ptr<WeeklyEntryData>& data)
{
    // The same object is compared, not equal content. After scheduleLoad there is no chart, so
    // even the same data is shown again.
    if (m_chart && m_phase == Phase::Loaded && m_shownData.lock() == data)
        return;
    // The member is a weak pointer, so remembering what was shown does not keep old data alive.
    m_shownData = data;
    m_phase = Phase::Loaded;
    m_error.clear();
    m_total->setText(totalText(data->code(), WeeklyEntryData::totalOf(data->code(), data->list().stat)));
    if (m_chart)
        m_chart->deleteLater();
    m_chart = new WeeklyChartWidget(data, m_chartArea);
    m_chartStack->addWidget(m_chart);
    // The old chart may still be in the stack until its deferred deletion, and adding a page does
    // not bring it to the front, so the new chart is made current here.
    m_chartStack->setCurrentWidget(m_chart);
}

void WeeklyEntryWidget::openSettings()
{
    const int current = m_params.code;
    openSheet(this, [current](QWidget*) {
        // The callback needs the sheet, but the sheet exists only after the constructor that takes
        // the callback. The shared holder is filled afterwards, and its QPointer turns null if the
        // sheet is destroyed, which skips the closing. Neither lambda captures the card.
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* sheet = new WeeklyEntrySettingSheet(current, [holder](int code) {
            if (*holder)
                closeSheet(*holder);
            WeeklyEntryHelper::setWeeklyEntry(BookManager::instance().getCurrentBookId(), code);
            HomeState::instance().refreshWeeklyType(code);
        });
        *holder = sheet;
        return sheet;
    });
}

// The ratio is width over height, taken inside the side margins: a width of 360 leaves 336, and a
// ratio of 2 gives 168. A ratio of 0 or less, or a width below the margins, gives 0.
int WeeklyEntryWidget::chartHeight(int width) const
{
    const double ratio = getChartRatio(this);
    const int inner = width - 2 * kWeeklySide;
    return ratio > 0 ? std::max(0, int(inner / ratio)) : 0;
}

// Adds up the constructor's layout: 12 + 12 above, the header, 8 of spacing, the chart and 8
// below, so 40 plus header and chart. The header is the taller of the button and the two labels
// with their spacing of 2.
int WeeklyEntryWidget::heightForWidth(int width) const
{
    if (m_params.code == -1)
        return 0;
    const int header = std::max(m_title->sizeHint().height() + 2 + m_total->sizeHint().height(),
                                m_more->sizeHint().height());
    return kTopMargin + 12 + header + 8 + chartHeight(width) + kWeeklyBottom;
}

QSize WeeklyEntryWidget::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

// The width may shrink to 0 because the list decides it, but the height may not drop below what
// the content needs.
QSize WeeklyEntryWidget::minimumSizeHint() const
{
    return {0, m_params.code == -1 ? 0 : heightForWidth(width() > 0 ? width() : 360)};
}

void WeeklyEntryWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

void WeeklyEntryWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The chart's aspect ratio follows the window, known once shown.
    followWidth();
}

void WeeklyEntryWidget::followWidth()
{
    const int w = width() > 0 ? width() : 360;
    m_chartArea->setFixedHeight(chartHeight(w));
    // The rectangle still has the old height here. If the height changes below, the resize event
    // runs this method again and fits the body.
    m_body->setGeometry(rect());
    // A fixed height serves owners that ask for the height at a width and
    // owners that only read the size alike.
    const int h = heightForWidth(w);
    // Setting the height can lead back here through resizeEvent; once it matches, the next pass
    // changes nothing.
    if (minimumHeight() != h || maximumHeight() != h)
        setFixedHeight(h);
}

void WeeklyEntryWidget::paintEvent(QPaintEvent*)
{
    if (m_params.code == -1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top kTopMargin strip stays unpainted, as the gap to whatever is above the card.
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, kTopMargin, 0, 0));
}

} // namespace zv
