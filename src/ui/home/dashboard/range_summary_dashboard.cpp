/*
 * Shows the home month's spending, income and balance as three tiles side by side, in a height
 * that follows the card's width and the window's width. New home data makes the tiles afresh,
 * while a new size of the card or the window moves the existing ones. Both paths end in
 * placeCells, which takes its height from the function the layout also asks, so the two agree. A
 * click on a tile goes to the card, which opens the statistics page for the home month.
 */
#include "ui/home/dashboard/range_summary_dashboard.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/page_helpers.h"
#include "ui/namedpages/named_pages.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSummaryGap = 12;

/// One tile: the icon square, then the label over the amount.
class SummaryTile final : public QWidget
{
public:
    // The kind picks just the drawn icon; the colour comes in separately, so the caller must pass
    // a matching pair.
    SummaryTile(const QString& label, const QString& amount, QColor color, int kind,
                MainRangeSummaryDashBoard* owner)
        : QWidget(owner), m_color(std::move(color)), m_kind(kind), m_owner(owner)
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        // The painted icon square runs from x 10 to 36, so a left margin of 44 keeps the text 8
        // clear of it.
        row->setContentsMargins(44, 6, 8, 6);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* title = new ElidedLabel(label, this);
        QFont small = title->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        title->setFont(small);
        m_amount = new AmountLabel(amount, this);
        m_amount->setObjectName(QStringLiteral("SummaryAmount"));
        QFont bold = m_amount->font();
        bold.setBold(true);
        m_amount->setFont(bold);
        column->addStretch(1);
        column->addWidget(title);
        column->addWidget(m_amount);
        column->addStretch(1);
        row->addLayout(column, 1);
        setAccessibleName(label + QLatin1Char(' ') + amount);
    }

    QString amount() const { return m_amount->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = m_color;
        // A tenth of the opacity tints the tile in the colour that the icon square then uses in
        // full.
        fill.setAlphaF(0.1);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // The icon on its solid square.
        const QRectF square(10, height() / 2.0 - 13, 26, 26);
        painter.setBrush(m_color);
        painter.drawRoundedRect(square, 6, 6);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF c = square.center();
        // Offsets are from the square's centre and y grows downwards, so a negative y points up.
        if (m_kind == 0) { // arrow up: money out
            painter.drawLine(c + QPointF(0, 6), c + QPointF(0, -6));
            painter.drawPolyline(QPolygonF{c + QPointF(-5, -1), c + QPointF(0, -6), c + QPointF(5, -1)});
        } else if (m_kind == 1) { // arrow down: money in
            painter.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
            painter.drawPolyline(QPolygonF{c + QPointF(-5, 1), c + QPointF(0, 6), c + QPointF(5, 1)});
        } else { // scales: the balance
            painter.drawLine(c + QPointF(-6, -3), c + QPointF(6, -3));
            painter.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
            painter.drawLine(c + QPointF(-4, 6), c + QPointF(4, 6));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the tile and released outside it opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_owner->openStat();
    }

private:
    QColor m_color;
    int m_kind;
    MainRangeSummaryDashBoard* m_owner;
    AmountLabel* m_amount = nullptr;
};

} // namespace

// Both bounds belong to the middle step: windows 950 and 1200 wide give 2.5. A larger ratio makes
// flatter tiles.
double MainRangeSummaryDashBoard::cellAspectRatio(int windowWidth)
{
    if (windowWidth < 950)
        return 2;
    if (windowWidth > 1200)
        return 3.5;
    return 2.5;
}

MainRangeSummaryDashBoard::MainRangeSummaryDashBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainRangeSummaryDashBoard"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets a layout ask heightForWidth for the height instead of taking it from the size hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    HomeState& state = HomeState::instance();
    state.watchHomeData(this);
    connect(&state, &HomeState::homeDataChanged, this, &MainRangeSummaryDashBoard::rebuild);
    // The ratio depends on the window's width, so the height can change while the card's own width
    // stays the same and no resize event comes.
    new WindowSizeWatcher(this, [this] {
        updateGeometry();
        placeCells();
    });
    rebuild();
}

MainRangeSummaryDashBoard::~MainRangeSummaryDashBoard()
{
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    HomeState::instance().unwatchHomeData(this);
}

QStringList MainRangeSummaryDashBoard::amountTexts() const
{
    QStringList out;
    // The cast holds because rebuild puts nothing but SummaryTile objects into the list.
    for (QWidget* cell : m_cells)
        out.append(static_cast<SummaryTile*>(cell)->amount());
    return out;
}

void MainRangeSummaryDashBoard::openStat()
{
    NamedPages::open(this, PageNames::kBillStat,
                     {{QStringLiteral("filter"), QVariant::fromValue(HomeState::instance().homeMonth())}});
}

int MainRangeSummaryDashBoard::heightForWidth(int width) const
{
    // Two gaps lie between three tiles. A card 624 wide in a window 1000 wide has tiles of (624 -
    // 24) / 3 = 200, and 200 / 2.5 gives a height of 80. Narrow cards stop at 40: 240 wide in a
    // window of 900 would give 72 / 2 = 36.
    const double cellWidth = (width - 2.0 * kSummaryGap) / 3.0;
    return qMax(40, int(cellWidth / cellAspectRatio(window() ? window()->width() : width)));
}

QSize MainRangeSummaryDashBoard::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QSize MainRangeSummaryDashBoard::minimumSizeHint() const
{
    return {240, 40};
}

void MainRangeSummaryDashBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void MainRangeSummaryDashBoard::rebuild()
{
    // The old tiles are deleted before the list is cleared, since the list holds the pointers
    // needed to delete them.
    qDeleteAll(m_cells);
    m_cells.clear();
    const auto data = HomeState::instance().homeData();
    // Before any home data is there the tiles still appear, with zero amounts.
    const double spend = data ? data->totalSpend() : 0;
    const double income = data ? data->totalIncome() : 0;
    const double balance = data ? data->getYuE() : 0;
    m_cells.append(new SummaryTile(S::month_spend(), formatMoney(spend), getBillColor(0), 0, this));
    m_cells.append(new SummaryTile(S::month_income(), formatMoney(income), getBillColor(1), 1, this));
    m_cells.append(new SummaryTile(S::month_balance(), formatMoney(balance), getBillColor(5), 2, this));
    // A hidden card shows its cells with itself.
    if (isVisible()) {
        for (QWidget* cell : m_cells)
            cell->show();
    }
    placeCells();
}

void MainRangeSummaryDashBoard::placeCells()
{
    const int h = heightForWidth(width());
    // Setting the height can send a resize event that calls this method again. The check ends
    // that, as the height already fits in the nested call.
    if (height() != h)
        setFixedHeight(h);
    const double cellWidth = (width() - 2.0 * kSummaryGap) / 3.0;
    // Positions come from the unrounded width, so that rounding does not add up from tile to tile:
    // at a width of 625 the tiles start at 0, 212 and 424 and are 200 wide.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry(int(i * (cellWidth + kSummaryGap)), 0, int(cellWidth), h);
}

} // namespace zv
