/*
 * Builds the phone's budget card and handles what can be done on it. buildContent turns a budget
 * set into m_figures, then creates a child widget with the title row, the bar and two lines of
 * figures. The background is not part of that child: paintEvent draws it on this widget, and only
 * once there is content. A tap opens the budget page for the home month, while the "more" button
 * leads through openMore to hideModule, which writes the setting and then updates the shared home
 * state.
 */
#include "ui/home/budget/budget_entry_for_mobile.h"

#include "core/clock.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/book_manager.h"
#include "ui/home/budget/budget_entry_switch.h"
#include "ui/home/budget/budget_progress_bar.h"
#include "ui/kit/display/exclude_semantics.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

BudgetEntryForMobile::BudgetEntryForMobile(QWidget* parent) : BaseHomeBudgetEntry(parent)
{
    setObjectName(QString::fromLatin1(kPageName));
    setCursor(Qt::PointingHandCursor);
    // A row of a list: the list gives the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void BudgetEntryForMobile::registerPage()
{
    // The arguments of the page are ignored; the card is created without a parent, so whoever asks
    // for it has to place it.
    NamedPages::setBuilder(QString::fromLatin1(kPageName),
                           [](const QVariantMap&) { return new BudgetEntryForMobile; });
}

QWidget* BudgetEntryForMobile::buildContent(const BudgetSetV2& set)
{
    // Kept in a member rather than a local, so that figures() answers with the same values the
    // labels and the bar below were built from.
    m_figures = HomeBudgetFigures::phone(
        set, state().homeMonth(), BookManager::instance().currentBook().config, Clock::instance().nowSec());
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("BudgetEntryContent"));
    auto* column = new QVBoxLayout(card);
    // The background starts kTopMargin below the top of the widget, so the content starts at 12 +
    // 10 = 22 to keep 10 inside the card. Change this together with paintEvent.
    column->setContentsMargins(12, kTopMargin + 10, 12, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto* title = new QLabel(S::budget_manage_title_short(), card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    auto* more = new QToolButton(card);
    more->setObjectName(QStringLiteral("BudgetEntryMore"));
    more->setAutoRaise(true);
    more->setCursor(Qt::PointingHandCursor);
    more->setIcon(KitIcon::icon(KitIcon::Kind::More, ThemeHelper::currentTheme().hintColor, 20));
    more->setIconSize(QSize(20, 20));
    more->setFixedSize(28, 24);
    connect(more, &QToolButton::clicked, this, [this] { openMore(); });
    titleRow->addWidget(more);
    column->addLayout(titleRow);

    const bool mobile = window() ? Responsive::isMobile(QSizeF(window()->size())) : true;
    // With a limit of 100 and 150 used the ratio is 1.5: the bar is full and takes colour 0. With
    // 40 used it is filled to 0.6 in colour 1.
    column->addWidget(new BudgetProgressBar(m_figures.progress(), getBillColor(m_figures.full() ? 0 : 1),
                                            mobile ? 8 : 10, card));

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(8);
    auto* left = new AmountLabel(m_figures.leftText, card);
    left->setObjectName(QStringLiteral("BudgetEntryLeft"));
    auto* right = new AmountLabel(m_figures.rightText, card);
    right->setObjectName(QStringLiteral("BudgetEntryRight"));
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {static_cast<QLabel*>(left), static_cast<QLabel*>(right)})
        applyTextStyle(label, buildHintTextStyle(ThemeHelper::currentTheme().bodyLarge.color));
    // The right text never grows past its size hint, so spare width goes to the left text, which
    // may carry the daily average.
    right->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    textRow->addWidget(left, 1);
    textRow->addWidget(right);
    column->addLayout(textRow);

    // The card speaks for its content as one element.
    setAccessibleName(m_figures.accessibleText());
    excludeSemantics(card);
    return card;
}

void BudgetEntryForMobile::hideModule()
{
    switchBudgetEntry(false);
    state().setHomeBudgetEnable(false);
}

void BudgetEntryForMobile::openMore()
{
    // The choice can come after the card is gone, hence the guarded pointer instead of a plain
    // this.
    showSimpleChoiceDialog(this, S::budget_manage_title_short(), std::nullopt,
                           {SimpleChoice{S::budget_hide_title(), [self = QPointer(this)] {
                                             if (self)
                                                 self->hideModule();
                                         }}});
}

void BudgetEntryForMobile::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the card cancels the tap, and a card without content opens nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !content())
        return;
    NamedPages::open(this, PageNames::kBudgetManage,
                     {{QStringLiteral("filter"), QVariant::fromValue(state().homeMonth())}});
}

void BudgetEntryForMobile::paintEvent(QPaintEvent*)
{
    if (!content())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, kTopMargin, 0, 0));
}

} // namespace zv
