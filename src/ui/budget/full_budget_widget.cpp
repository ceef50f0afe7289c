/*
 * Draws the card of a period's total budget and handles its taps. The constructor builds the texts
 * and the ring from the set it is given, and no method here updates them later, so a changed set
 * needs a new card. The excluded amount is kept in a member because both the extra line and the
 * bill sheet it opens need it. That line consumes its own mouse events, while other taps run the
 * callback given by the caller.
 */
#include "ui/budget/full_budget_widget.h"

#include "core/core_hooks.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/book_member.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "net/book_manager.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/budget/budget_text.h"
#include "ui/budget/budget_title_widget.h"
#include "ui/home/budget/budget_circle_progress_widget.h"
#include "ui/home/budget/home_budget_figures.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/figure_mark.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kFullRingSize = 68;
constexpr int kFullRingStroke = 6;
constexpr int kFullInfoSize = 16;

QPixmap fullBudgetInfoIcon(const QColor& color, qreal dpr)
{
    // At a pixel ratio of 2 this makes 32 by 32 pixels; setting the ratio on the pixmap lets the
    // drawing below stay in 16-unit coordinates.
    QPixmap out(QSize(kFullInfoSize, kFullInfoSize) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.4));
    // The inset of 1 leaves room for the half of the 1.4 wide outline that falls outside the
    // ellipse.
    p.drawEllipse(QRectF(1, 1, kFullInfoSize - 2, kFullInfoSize - 2));
    // The round cap rounds the ends of the stem and turns the single point above it into a dot.
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 7), QPointF(8, 11.5));
    p.drawPoint(QPointF(8, 4.8));
    return out;
}

/// A line that reports its own taps, so the card's tap does not fire under it.
class FullBudgetTapLine final : public QWidget
{
public:
    FullBudgetTapLine(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // An accepted release goes no further up. Ignored, it would reach the parent card, whose
        // handler would run its callback as well.
        event->accept();
        // A press that is dragged off the line before the release does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    // Accepted so that the press ends here too, instead of passing on to the card and the widgets
    // behind it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_onTap;
};

} // namespace

FullBudgetWidget::FullBudgetWidget(BudgetSetV2 set, DateFilter filter, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_set(std::move(set)), m_filter(std::move(filter)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("FullBudgetWidget"));
    setCursor(Qt::PointingHandCursor);
    const std::optional<UserBudget> total = m_set.getFullBudget();
    // Without a total budget the limit, the use and the excluded amount are all 0, so the ring
    // gets 0 of 0 and the extra line is left out.
    const double limit = total ? total->money : 0;
    const double used = total ? HomeBudgetFigures::usedOfTotal(*total) : 0;
    m_notBudgetMoney = total ? total->notBudgetUsed : 0;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new BudgetTitleWidget(S::budget_total(), this));
    const std::optional<BookConfig> config = BookManager::instance().currentBook().config;
    // The row is added just for a book month with its own dates; otherwise the amount follows the
    // title directly.
    if (const auto dates = dateText(config, m_filter)) {
        auto* date = new AmountLabel(S::date() + S::common_colon() + *dates, this);
        date->setObjectName(QStringLiteral("FullBudgetDate"));
        applyTextStyle(date, buildHintTextStyle());
        column->addWidget(date);
    }
    m_amount = new AmountLabel(amountText(m_set), this);
    m_amount->setObjectName(QStringLiteral("FullBudgetAmount"));
    applyTextStyle(m_amount, buildHintTextStyle());
    column->addWidget(m_amount);
    // For an amount of 0 nothing is made and m_notBudget stays null, which notBudgetLine passes
    // on.
    if (m_notBudgetMoney > 0) {
        // Capturing this is fine here because the line is a child of the card and goes with it.
        m_notBudget = new FullBudgetTapLine([this] { openNotBudgetBills(); }, this);
        m_notBudget->setObjectName(QStringLiteral("FullBudgetNotBudget"));
        auto* line = new QHBoxLayout(m_notBudget);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        // A sentence with an amount in it: it breaks between words on a
        // narrow card (its amount whole) rather than shrinking out of sight.
        auto* text = new PlainLabel(
            BudgetText::join(BudgetText::join(S::budget_total_flag_str_prefix(), formatMoney(m_notBudgetMoney)),
                             S::budget_total_flag_str_suffix()),
            m_notBudget);
        text->setObjectName(QStringLiteral("FullBudgetNotBudgetText"));
        text->setWordWrap(true);
        FigureMark::mark(text);
        applyTextStyle(text, buildHintTextStyle());
        line->addWidget(text, 1);
        auto* icon = new QLabel(m_notBudget);
        // Reads the theme and the pixel ratio when it runs, so the same function serves the first
        // drawing and the redraw after a theme change.
        const auto paintIcon = [icon] {
            icon->setPixmap(fullBudgetInfoIcon(ThemeHelper::currentTheme().hintColor, icon->devicePixelRatioF()));
        };
        paintIcon();
        // A picture in the theme's hint colour: drawn again in the new one's.
        new ThemeChangeWatcher(icon, paintIcon);
        line->addWidget(icon);
        column->addWidget(m_notBudget);
    }
    // The stretch gives the spare width to the texts, and the ring keeps its place at the right
    // edge.
    row->addLayout(column, 1);
    m_ring = new BudgetCircleProgressWidget(used, limit, kFullRingSize, kFullRingStroke, QString(), QString(), this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
}

QString FullBudgetWidget::amountText(const BudgetSetV2& set)
{
    const std::optional<UserBudget> total = set.getFullBudget();
    if (!total)
        return S::budget_not_set();
    QString text = S::budget_total_prefix() + S::common_colon() + formatMoney(total->money);
    // The ring gets its use from the same function, so the text and the ring agree.
    const double used = HomeBudgetFigures::usedOfTotal(*total);
    if (used > 0)
        text += QStringLiteral(" | ") + S::budget_total_spend_prefix() + S::common_colon() + formatMoney(used);
    return text;
}

// The config is tested for presence before it is read. Even in a book with custom months, 2024
// with month -1 gives no text, while 2024 with month 3 gives the dates of that book month.
std::optional<QString> FullBudgetWidget::dateText(const std::optional<BookConfig>& config, const DateFilter& filter)
{
    // A year has no single book month to show the dates of.
    if (!config || !config->isCustomMonth() || filter.year < 0 || filter.month < 1)
        return std::nullopt;
    return BookConfig::getRangDisplay(config, filter.year, filter.month);
}

void FullBudgetWidget::openNotBudgetBills()
{
    // The sheet's builder works on copies of the book, user, period and amount, so it does not
    // depend on this card, which may be replaced while the sheet is open.
    const Book book = BookManager::instance().currentBook();
    // The hook may be unset; the member filter is then built with an empty user id.
    const QString user = CoreHooks::userId ? CoreHooks::userId() : QString();
    const DateFilter date = m_filter;
    const double notBudget = m_notBudgetMoney;
    openSheet(this, [book, user, date, notBudget](QWidget*) -> QWidget* {
        const BookFilter books(book);
        const BookMemberFilter members(BookMember(book.bookid, user));
        return BasePage::create<BillListByBillFlag>(S::bill_flag_both(), date, books, &members, notBudget, 0.0,
                                                    BillFlagSheetNamed{});
    });
}

void FullBudgetWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would draw an outline around the card.
    p.setPen(Qt::NoPen);
    // Read on each paint, so a repaint after a theme change uses the new card colour.
    p.setBrush(ThemeHelper::currentTheme().cardColor);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

void FullBudgetWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts as a tap when the left button is released inside the card; the callback may be empty.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace zv
