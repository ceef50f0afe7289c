/*
 * Shows the desktop budget card as one or two captioned rings under a settings button.
 * buildContent creates the widgets and picks the layout: a single ring without an amount when
 * there is no budget, a today ring beside the month ring in the current month, otherwise the month
 * ring alone. updateContent puts new figures into the existing rings as long as that layout still
 * holds, and finds them by the object names buildContent gave them. Both read the home month and
 * the desktop month list from the shared home state, which this widget watches from construction
 * to destruction.
 */
#include "ui/home/budget/home_budget_widget_pc.h"

#include "core/clock.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "ui/home/budget/budget_circle_progress_widget.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

/// A ring over its caption.
QWidget* budgetRingColumn(QWidget* parent, double used, double limit, int size, int stroke,
                          const QString& leftText, const QString& overflowText, const QString& caption,
                          const QString& name)
{
    auto* box = new QWidget(parent);
    // updateContent looks the column up by this name and the caption by the name plus "Caption",
    // so the names must stay the same in both places and differ between the rings.
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new BudgetCircleProgressWidget(used, limit, size, stroke, leftText, overflowText, box),
                      0, Qt::AlignHCenter);
    auto* text = new QLabel(caption, box);
    text->setObjectName(name + QStringLiteral("Caption"));
    text->setAlignment(Qt::AlignCenter);
    // Two rings share a narrow column: a caption wraps rather than widen it.
    text->setWordWrap(true);
    applyTextStyle(text, buildHintTextStyle());
    column->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

HomeBudgetWidgetPC::HomeBudgetWidgetPC(QWidget* parent) : BaseHomeBudgetEntry(parent)
{
    setObjectName(QStringLiteral("HomeBudgetWidgetPC"));
    // Paired with unwatchHomeData in the destructor.
    state().watchHomeData(this);
    // Today's ring follows the bills of the desktop month list.
    connect(&state(), &HomeState::homeDataChanged, this, &HomeBudgetWidgetPC::rebuild);
}

HomeBudgetWidgetPC::~HomeBudgetWidgetPC()
{
    // Disconnected first, so that no change signalled while the watch ends can call rebuild on a
    // widget being destroyed.
    disconnect(&state(), nullptr, this, nullptr);
    state().unwatchHomeData(this);
}

QWidget* HomeBudgetWidgetPC::buildContent(const BudgetSetV2& set)
{
    // The shared pointer is held in a local so that the list stays alive while the figures are
    // computed from the raw pointer.
    const auto data = state().homeData();
    m_figures =
        HomeBudgetFigures::desktop(set, state().homeMonth(), data.get(), Clock::instance().now().date());
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("HomeBudgetContent"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 8, 8, 16);
    grid->setSpacing(0);

    auto* gear = new QToolButton(card);
    gear->setObjectName(QStringLiteral("HomeBudgetSettings"));
    gear->setAutoRaise(true);
    gear->setCursor(Qt::PointingHandCursor);
    gear->setText(QStringLiteral("\u2699"));
    QPalette palette = gear->palette();
    palette.setColor(QPalette::ButtonText, ThemeHelper::currentTheme().hintColor);
    gear->setPalette(palette);
    // The button shows only a gear glyph, so it needs a name in words for screen readers.
    gear->setAccessibleName(S::budget_manage_title_short());
    connect(gear, &QToolButton::clicked, this, [this] { state().setNavKey(NavKeys::kBudgets); });
    grid->addWidget(gear, 0, 0, Qt::AlignRight | Qt::AlignTop);

    auto* row = new QHBoxLayout;
    // Two captions side by side on a phone never read as one line.
    row->setSpacing(16);
    row->addStretch(1);
    if (!m_figures.hasBudget) {
        // Without a budget nothing is left or over: the month ring says so
        // and today's ring, whose limit comes from the budget, stays away.
        QWidget* column = budgetRingColumn(card, 0, 0, 96, 12, S::budget_not_set(), S::budget_not_set(),
                                           S::budget_total(), QStringLiteral("HomeBudgetMonthRing"));
        // The column was created just above with a ring in it, so the search finds one. The amount
        // is hidden because a 0 would read as a budget that is used up.
        column->findChild<BudgetCircleProgressWidget*>()->setAmountShown(false);
        row->addWidget(column, 0, Qt::AlignBottom);
        row->addStretch(1);
        grid->addLayout(row, 1, 0);
        return card;
    }
    if (m_figures.currentMonth) {
        // The ring sets today's spending against the daily average: with 60 a day and 50 spent, 10
        // is left. Its smaller size, 72 against 96, is why both columns are aligned at the bottom,
        // where the captions are.
        row->addWidget(budgetRingColumn(card, m_figures.todaySpend, m_figures.dailyAverage, 72, 8,
                                        S::budget_today_left(), S::budget_today_overflow(),
                                        S::budget_left_average() + QLatin1Char(' ') +
                                            formatMoney(m_figures.dailyAverage),
                                        QStringLiteral("HomeBudgetTodayRing")),
                       0, Qt::AlignBottom);
        row->addStretch(1);
    }
    row->addWidget(budgetRingColumn(card, m_figures.used, m_figures.limit, 96, 12, S::budget_month_left(),
                                    S::budget_month_overflow(),
                                    S::budget_total() + QLatin1Char(' ') + formatMoney(m_figures.limit),
                                    QStringLiteral("HomeBudgetMonthRing")),
                   0, Qt::AlignBottom);
    row->addStretch(1);
    grid->addLayout(row, 1, 0);
    return card;
}

// Refreshes the rings in place and returns true, or returns false with nothing changed when the
// card on screen has the wrong widgets for the new figures.
bool HomeBudgetWidgetPC::updateContent(const BudgetSetV2& set)
{
    const auto data = state().homeData();
    const DesktopBudgetFigures figures =
        HomeBudgetFigures::desktop(set, state().homeMonth(), data.get(), Clock::instance().now().date());
    // These cases need other widgets: the card without a budget has its own texts and a hidden
    // amount, and the today ring exists only in the current month.
    if (!figures.hasBudget || !m_figures.hasBudget || figures.currentMonth != m_figures.currentMonth)
        return false;
    QWidget* shown = content();
    const auto ring = [shown](const QString& name) {
        QWidget* column = shown->findChild<QWidget*>(name);
        // The ring is searched inside its column, since a search by type from the whole card could
        // return the other ring.
        return std::pair(column ? column->findChild<BudgetCircleProgressWidget*>() : nullptr,
                         shown->findChild<QLabel*>(name + QStringLiteral("Caption")));
    };
    const auto [month, monthCaption] = ring(QStringLiteral("HomeBudgetMonthRing"));
    const auto [today, todayCaption] = ring(QStringLiteral("HomeBudgetTodayRing"));
    // A missing today ring matters only in the current month; in other months it is expected to be
    // absent.
    if (!month || !monthCaption || (figures.currentMonth && (!today || !todayCaption)))
        return false;
    // Stored only after every check has passed, so a false return leaves m_figures matching what
    // is still shown.
    m_figures = figures;
    month->setFigures(m_figures.used, m_figures.limit);
    // The captions repeat the wording of buildContent; a change to one has to be made in the
    // other, or the text would switch on the first update.
    monthCaption->setText(S::budget_total() + QLatin1Char(' ') + formatMoney(m_figures.limit));
    if (m_figures.currentMonth) {
        today->setFigures(m_figures.todaySpend, m_figures.dailyAverage);
        todayCaption->setText(S::budget_left_average() + QLatin1Char(' ') + formatMoney(m_figures.dailyAverage));
    }
    return true;
}

void HomeBudgetWidgetPC::paintEvent(QPaintEvent*)
{
    // Without content there is no card, so no empty background is drawn.
    if (!content())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    buildCardBgRoundTop().paint(painter, QRectF(rect()));
}

} // namespace zv
