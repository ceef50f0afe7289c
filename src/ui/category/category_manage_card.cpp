/*
 * Builds one category card whose expanded state is fixed at construction: nothing here changes
 * m_expanded later, so opening or closing a card takes a new one. The constructor lays out the
 * clickable line and, only when expanded, a holder with the sub-category grid under it. Mouse,
 * keyboard and context menu input all end in tap() or more(), which hand the card's own category
 * to the callbacks. The card changes nothing itself and leaves the reaction to whoever supplied
 * them.
 */
#include "ui/category/category_manage_card.h"

#include "i18n/s.h"
#include "ui/category/category_sub_grid.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// The gap lies inside the widget: the layout keeps it free as its top margin and paintEvent leaves
// it unpainted, so both have to use this one value.
constexpr int kManageCardTopGap = 12;
constexpr int kManageCardRadius = 8;

} // namespace

// Both arguments are moved into members, so the body must read m_category and m_callbacks; the
// parameters hold nothing dependable by then.
CategoryManageCard::CategoryManageCard(Category category, bool expanded, CategoryManageCallbacks callbacks,
                                       QWidget* parent)
    : QWidget(parent), m_category(std::move(category)), m_expanded(expanded), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("category_manage_card"));
    // Without a focus policy the card would never get the key presses that keyPressEvent handles.
    setFocusPolicy(Qt::StrongFocus);
    const QString name = m_category.name.value_or(QString());
    setAccessibleName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kManageCardTopGap, 0, 0);
    column->setSpacing(0);

    m_line = new QWidget(this);
    m_line->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(m_line);
    line->setContentsMargins(16, 12, 12, 12);
    line->setSpacing(0);
    CategoryIconViewOptions icon;
    icon.withSub = m_category.getSubListCount() > 0;
    line->addWidget(buildCategoryIconView(name, m_category.icon.value_or(QString()), icon, m_line));
    line->addSpacing(12);
    auto* label = new QLabel(name, m_line);
    label->setObjectName(QStringLiteral("category_manage_card_name"));
    label->setWordWrap(true);
    // The label lets the mouse through to the line, so the pointing hand cursor also shows over
    // the name.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    m_more = new QToolButton(m_line);
    m_more->setObjectName(QStringLiteral("category_manage_more"));
    m_more->setAutoRaise(true);
    m_more->setToolTip(S::common_more());
    m_more->setAccessibleName(S::common_more());
    // Drawn once now and again by the watcher, so both paths give the same picture. It captures
    // the button pointer by value and needs nothing else of the card.
    const auto paintMore = [more = m_more] {
        more->setIcon(KitIcon::icon(KitIcon::Kind::More, ThemeHelper::currentTheme().hintColor, 20));
    };
    paintMore();
    // The icon is a picture in the theme's hint colour: drawn again in the new one's.
    new ThemeChangeWatcher(m_more, paintMore);
    m_more->setIconSize(QSize(20, 20));
    // A 20 pixel icon with 12 pixels around it gives a 44 by 44 pixel target.
    m_more->setFixedSize(20 + 24, 20 + 24);
    // The button takes its own mouse clicks, so pressing it calls more() without also reaching the
    // card's release handler as a tap.
    connect(m_more, &QToolButton::clicked, this, &CategoryManageCard::more);
    line->addWidget(m_more);
    auto* chevron = new ArrowIndicatorRightWidget(20, ThemeHelper::currentTheme().hintColor, !m_expanded, m_line);
    chevron->setObjectName(QStringLiteral("category_manage_chevron"));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(chevron);
    column->addWidget(m_line);

    // While collapsed both m_gridHolder and m_grid stay null, so callers of subGrid() have to
    // check the result.
    if (m_expanded) {
        m_gridHolder = new QWidget(this);
        auto* holder = new QVBoxLayout(m_gridHolder);
        holder->setContentsMargins(16, 0, 16, 16);
        m_grid = new CategorySubGrid(m_category, m_callbacks, m_gridHolder);
        // The palette's Window colour is only painted with auto-fill on; without it the card
        // colour drawn in paintEvent would show through the grid.
        m_grid->setAutoFillBackground(true);
        QPalette palette = m_grid->palette();
        palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
        m_grid->setPalette(palette);
        holder->addWidget(m_grid);
        column->addWidget(m_gridHolder);
    }
}

void CategoryManageCard::tap()
{
    // Calling an empty std::function throws, so a callback that was not set makes the tap do
    // nothing.
    if (m_callbacks.onTap)
        m_callbacks.onTap(m_category);
}

void CategoryManageCard::more()
{
    if (m_callbacks.onMore)
        m_callbacks.onMore(m_category);
}

void CategoryManageCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ThemeHelper::currentTheme().cardColor);
    // Only the part below the gap is filled: a widget 100 pixels high gets a card of 88, starting
    // at y = 12.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, kManageCardTopGap, 0, 0), kManageCardRadius, kManageCardRadius);
}

void CategoryManageCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The event position and m_line's geometry are both in the card's coordinates, so they compare
    // directly. Releases in the top gap or over the expanded grid's margins fall outside the line
    // and do nothing.
    if (event->button() == Qt::LeftButton && m_line->geometry().contains(event->position().toPoint()))
        tap();
}

// Other keys go to the base class, which ignores them so that a parent widget can still handle
// them.
void CategoryManageCard::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the options as the more button does; Space expands.
    if (event->key() == Qt::Key_Space)
        tap();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Menu)
        more();
    else
        QWidget::keyPressEvent(event);
}

void CategoryManageCard::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from travelling on to a parent that may open a menu of its own.
    event->accept();
    more();
}

} // namespace zv
