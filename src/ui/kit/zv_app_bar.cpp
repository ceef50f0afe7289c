/*
 * Assembles the page header in one row: front control, gap, title, actions. The constructor
 * settles which front control and title are used and takes over the widgets passed in `Params`;
 * the rest of `m_params` stays in use for colours and taps. The visibility of the back control
 * depends on the navigator, so `updateBack` checks it at construction and again on each show. A
 * theme watcher renews the colours and icons, and a tap on the bar itself ends in `handleTap`.
 */
#include "ui/kit/zv_app_bar.h"

#include "i18n/s.h"
#include "ui/kit/base_page.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <functional>

namespace zv {

namespace {

QToolButton* iconButton(KitIcon::Kind kind, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // Clicking a bar control leaves the keyboard focus where it was, for example in a text field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(KitIcon::icon(kind, color));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ZVAppBar::ZVAppBar(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("ZVAppBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_StyledBackground, false);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(4, 0, 4, 0);
    m_row->setSpacing(0);
    // Replaces any `actions` given as well. The widgets are only created here; they join the row
    // after the title.
    if (m_params.makeActions)
        m_params.actions = m_params.makeActions(this);

    const QColor icons = iconColor();
    // One front control is chosen, in the order close, `leading`, back.
    if (m_params.closeIcon) {
        auto* close = iconButton(*m_params.closeIcon, icons, this);
        close->setObjectName(QStringLiteral("appBarClose"));
        close->setAccessibleName(S::common_close());
        close->setToolTip(S::common_close());
        connect(close, &QToolButton::clicked, this, [this] { PageNavigator::maybePop(this); });
        m_close = close;
        m_leading = close;
        // The bar owns a given `leading` even when the close control takes its place, so it is
        // freed here rather than leaked.
        delete m_params.leading;
        m_params.leading = nullptr;
    } else if (m_params.leading) {
        m_leading = m_params.leading;
        m_leading->setParent(this);
    } else if (m_params.autoLeading) {
        auto* back = iconButton(KitIcon::Kind::Back, icons, this);
        back->setObjectName(QStringLiteral("appBarBack"));
        back->setAccessibleName(S::kit_back());
        connect(back, &QToolButton::clicked, this, [this] { PageNavigator::maybePop(this); });
        // Starts hidden; `updateBack` shows it once the navigator reports a page to go back to.
        back->hide();
        m_back = back;
        m_leading = back;
    }
    if (m_leading)
        m_row->addWidget(m_leading, 0, Qt::AlignVCenter);
    // Without a control in front the title keeps the usual distance from the edge.
    m_leadingGap = new QWidget(this);
    // Together with the row's margin of 4 the title starts 16 from the edge. `updateBack` shrinks
    // the gap to 0 when a control is in front.
    m_leadingGap->setFixedWidth(12);
    m_row->addWidget(m_leadingGap);

    if (m_params.makeTitle)
        m_params.titleWidget = m_params.makeTitle(this);
    if (m_params.titleWidget) {
        delete m_titleLabel;
        m_title = m_params.titleWidget;
        // A title made by `makeTitle` normally has the bar as its parent already, and moving it
        // again would cost a second polish.
        if (m_title->parentWidget() != this)
            m_title->setParent(this);
    } else {
        auto* title = new ElidedLabel(m_params.title.value_or(QString()), this);
        title->setObjectName(QStringLiteral("appBarTitle"));
        // The style is given as a function of the theme rather than as fixed values, so it can be
        // worked out again for a new theme.
        applyThemedTextStyle(title, [](const ThemeData& theme) {
            return TextStyle{theme.appBarForeground, theme.titleLarge.size + 1, QFont::Bold};
        });
        // A long title beside the actions of a phone's bar: a smaller type
        // before a cut.
        title->setShrinkToFit(true);
        m_titleLabel = title;
        m_title = m_titleLabel;
    }
    if (m_params.centerTitle) {
        if (m_titleLabel)
            m_titleLabel->setAlignment(Qt::AlignCenter);
        // The title takes the room between the front control and the actions in both cases. A
        // centred title is thus centred in that room, not across the whole bar.
        m_row->addWidget(m_title, 1, Qt::AlignVCenter);
    } else {
        if (m_titleLabel)
            m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_row->addWidget(m_title, 1, Qt::AlignVCenter);
    }
    for (QWidget* action : std::as_const(m_params.actions)) {
        // Null entries are allowed and skipped, so `m_actions` holds real widgets only.
        if (!action)
            continue;
        if (action->parentWidget() != this)
            action->setParent(this);
        m_row->addWidget(action, 0, Qt::AlignVCenter);
        m_actions.append(action);
    }
    // The widgets now belong to the bar and are reached through `m_title`, `m_leading` and
    // `m_actions`; clearing these leaves no second set of pointers.
    m_params.actions.clear();
    m_params.titleWidget = nullptr;
    m_params.leading = nullptr;
    if (isClickable())
        setCursor(Qt::PointingHandCursor);
    updateBack();
    // The icons were drawn in the colours of the theme they were made in,
    // and a page hands over its colours from the theme of the moment.
    new ThemeChangeWatcher(this, [this] {
        // Given colours are brought up to date first, because the icons below are redrawn from
        // `iconColor()`. A colour that was not given stays unset, and its getter looks it up in
        // the current theme.
        if (m_params.backgroundColor)
            m_params.backgroundColor = followedColour(*m_params.backgroundColor, false);
        if (m_params.iconColor)
            m_params.iconColor = followedColour(*m_params.iconColor, true);
        if (m_back)
            m_back->setIcon(KitIcon::icon(KitIcon::Kind::Back, iconColor()));
        if (m_close && m_params.closeIcon)
            m_close->setIcon(KitIcon::icon(*m_params.closeIcon, iconColor()));
        update();
    });
}

QWidget* ZVAppBar::leadingWidget() const
{
    // The back control exists even while it is hidden, so it only counts as a leading widget when
    // the page can go back.
    if (m_back && m_back == m_leading && !PageNavigator::canGoBack(this))
        return nullptr;
    return m_leading;
}

bool ZVAppBar::showsDivider() const
{
    return m_params.withDivider && !isDarkTheme(this);
}

QColor ZVAppBar::backgroundColor() const
{
    return m_params.backgroundColor.value_or(ThemeHelper::currentTheme().scheme.surface);
}

QColor ZVAppBar::iconColor() const
{
    return m_params.iconColor.value_or(ThemeHelper::currentTheme().appBarForeground);
}

QSize ZVAppBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), kHeight};
}

void ZVAppBar::updateBack()
{
    const bool back = m_back && PageNavigator::canGoBack(this);
    if (m_back)
        m_back->setVisible(back);
    // Runs on every update, since the gap has to follow the back control as it comes and goes.
    m_leadingGap->setFixedWidth(leadingWidget() ? 0 : 12);
}

void ZVAppBar::showEvent(QShowEvent* event)
{
    // The bar is usually made before its page is pushed: look again now.
    updateBack();
    QWidget::showEvent(event);
}

void ZVAppBar::changeEvent(QEvent* event)
{
    // The new theme's colours are taken by the watcher made with the bar.
    QWidget::changeEvent(event);
}

void ZVAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backgroundColor());
    if (showsDivider())
        paintDivider(p, rect());
}

void ZVAppBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the bar does not count as a tap. When a tap would do nothing, the event
    // goes on to the base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isClickable()) {
        event->accept();
        handleTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZVAppBar::handleTap()
{
    if (m_params.tapScrollToTop) {
        // Climbs to the nearest `BasePage` around the bar and scrolls that one only. Without such
        // a page nothing scrolls, but `onTap` still runs.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* page = qobject_cast<BasePage*>(w)) {
                commonScrollToTop(page->primaryScrollArea());
                break;
            }
        }
    }
    if (m_params.onTap)
        m_params.onTap();
}

} // namespace zv
