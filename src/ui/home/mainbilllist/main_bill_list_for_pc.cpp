#include "ui/home/mainbilllist/main_bill_list_for_pc.h"

#include "core/clock.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/mainbilllist/calendar_data_dash_board.h"
#include "ui/home/mainbilllist/main_bill_list_empty_widget.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"

#include <QVBoxLayout>

namespace zv {

namespace {

/// The standard fast-out, slow-in curve.
QEasingCurve fastOutSlowIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

MainBillListForPC::MainBillListForPC(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainBillListForPC"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(12);
    m_calendar = new CalendarDataDashBoard([this](int y, int m, int d) { scrollToDay(y, m, d); },
                                           [this](int y, int m, int d) { doubleTapDay(y, m, d); }, this);
    column->addWidget(m_calendar);
    m_list = new MonthBillListView(true, this);
    m_list->setObjectName(QStringLiteral("MonthBillListView"));
    // The first header sits right under the calendar card.
    m_list->setGroupHeaderStyle(true, 0);
    m_list->setOnGroupClick([this](const AbsBillGroup& group) {
        if (const auto* day = dynamic_cast<const BillGroupDay*>(&group))
            SubmitBillPage::open(this, MainBillListForMobile::dayEditorTime(*day), std::nullopt, std::nullopt, 0);
    });
    column->addWidget(m_list, 1);

    HomeState& state = HomeState::instance();
    m_data = state.watchHomeData(this);
    connect(&state, &HomeState::homeDataChanged, this, [this] {
        m_data = HomeState::instance().homeData();
        rebuild();
    });
    connect(&state, &HomeState::homeBillsMarked, this, [this](const QList<qint64>& ids) { m_list->billsChanged(ids); });
    rebuild();
}

MainBillListForPC::~MainBillListForPC()
{
    // The last reader leaving drops the data and tells its listeners: not us
    // any more, nor the calendar that goes with us.
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    disconnect(&HomeState::instance(), nullptr, m_calendar, nullptr);
    HomeState::instance().unwatchHomeData(this);
}

void MainBillListForPC::rebuild()
{
    const bool hasRows = m_data && !m_data->isEmpty();
    if (!hasRows && !m_empty) {
        m_empty = new MainBillListEmptyWidget(this);
        // The empty view gives way on short windows rather than push the
        // window taller.
        m_empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_empty, 1);
    } else if (hasRows && m_empty) {
        delete m_empty;
        m_empty = nullptr;
    }
    // Without rows the list is blank: the empty view takes its place.
    m_list->setVisible(hasRows);
    QList<BillListRow> rows = hasRows && m_data->list ? m_data->list->rows : QList<BillListRow>{};
    m_list->setContent({}, std::move(rows), hasRows);
    // A new month starts at its first row; a reload of the same month stays put.
    const DateFilter shown = m_data ? m_data->filter : DateFilter();
    if (!HomePageDataLoader::samePeriod(shown, m_shownPeriod))
        m_list->scrollToTop();
    m_shownPeriod = shown;
}

void MainBillListForPC::scrollToTop()
{
    m_list->animateToPosition(0, kScrollToTopMs, QEasingCurve::OutCirc);
}

bool MainBillListForPC::scrollToDay(int year, int month, int day)
{
    if (!m_data || !m_data->list)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    const auto row = m_data->list->getGroupIndex(QDateTime(date, QTime(0, 0)).toSecsSinceEpoch());
    if (!row)
        return false;
    m_list->animateToPosition(m_list->positionOfRow(*row), kScrollToDayMs, fastOutSlowIn());
    return true;
}

void MainBillListForPC::doubleTapDay(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return;
    SubmitBillPage::open(this, QDateTime(date, Clock::instance().now().time()));
}

} // namespace zv
