/*
 * Holds one content widget that is replaced as a whole, not updated, when the account, the user
 * record or the theme's dark setting changes. These triggers all end in `rebuild`, which makes an
 * empty widget and hands it to the subclass's `build`. The first build comes from `initState`
 * because the constructor cannot reach a subclass's override. The item queries search the current
 * content, so a pointer they return must not be kept across a rebuild.
 */
#include "ui/home/leftside/base_left_side.h"

#include "model/home/home_state.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

BaseLeftSide::BaseLeftSide(Key key, QWidget* parent) : BasePage(key, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

BaseLeftSide::~BaseLeftSide() = default;

BasePage::EventHandlers BaseLeftSide::initEventBus()
{
    return {
        {QStringLiteral("account.change"), [this](const QVariant& v) { onAccountChange(v); }},
        {QStringLiteral("account.refresh"), [this](const QVariant&) { rebuild(); }},
        {QStringLiteral("book.switch"), [this](const QVariant&) { onTabIndex(NavKeys::kBills); }},
    };
}

void BaseLeftSide::initState()
{
    rebuild();
}

void BaseLeftSide::changeEvent(QEvent* event)
{
    BasePage::changeEvent(event);
    // A new theme arrives as a new application palette. The rebuild waits
    // for the event loop: the palette is still being handed to every widget,
    // the content's among them.
    if (event->type() != QEvent::PaletteChange || !m_content || m_rebuildQueued ||
        ThemeHelper::currentTheme().isDark() == m_builtDark)
        return;
    // Set until the queued call has run, so several palette events in a row lead to one rebuild.
    // With `this` as the context object, Qt drops the call if the side is destroyed first.
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The theme is compared again because it may have flipped back, or an account change
            // may already have rebuilt the content in the new colours.
            m_rebuildQueued = false;
            if (ThemeHelper::currentTheme().isDark() != m_builtDark)
                rebuild();
        },
        Qt::QueuedConnection);
}

void BaseLeftSide::onTabIndex(const QString& key)
{
    HomeState::instance().setNavKey(key);
}

void BaseLeftSide::onAccountChange(const QVariant& signedIn)
{
    if (!signedIn.toBool()) {
        // The key moves before the rebuild below, so `build` already runs with the new selection.
        HomeState& state = HomeState::instance();
        const QString key = state.navKey();
        if (key == NavKeys::kCards || key == NavKeys::kInstallRepeat || key == NavKeys::kBaoxiao)
            state.setNavKey(NavKeys::kBills);
    }
    rebuild();
}

void BaseLeftSide::rebuild()
{
    // The old content may hold the control whose action led here (a sign-out
    // button): it goes once that action has returned.
    if (m_content) {
        // `deleteLater` leaves the widget alive until the event loop runs again, so it is hidden
        // and taken out of the layout now; otherwise old and new content would share the space
        // until then.
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_builtDark = ThemeHelper::currentTheme().isDark();
    layout()->addWidget(m_content);
    build(m_content);
    // A hidden side shows its content with itself; showing it here would
    // polish and lay it out before the side has its size.
    if (isVisible())
        m_content->show();
    ++m_builds;
}

QVBoxLayout* BaseLeftSide::scrollingColumn(QWidget* content, const QColor& background, const QString& name)
{
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    // Made without a parent because `setWidget` below hands it to the scroll area, which then owns
    // it.
    auto* column = new QWidget;
    column->setObjectName(name);
    column->setAutoFillBackground(true);
    QPalette pal = column->palette();
    pal.setColor(QPalette::Window, background);
    column->setPalette(pal);
    scroll->viewport()->setPalette(pal);
    scroll->setWidget(column);
    return new QVBoxLayout(column);
}

QList<LeftSideItemWidget*> BaseLeftSide::shownItems() const
{
    QList<LeftSideItemWidget*> shown;
    if (!m_content)
        return shown;
    // `isVisibleTo` asks whether the item would show if the content did, so the answer holds while
    // the side itself is hidden. An item inside a hidden wrapper is left out.
    for (LeftSideItemWidget* item : m_content->findChildren<LeftSideItemWidget*>())
        if (item->isVisibleTo(m_content))
            shown.append(item);
    return shown;
}

QStringList BaseLeftSide::shownKeys() const
{
    QStringList keys;
    for (const LeftSideItemWidget* item : shownItems())
        keys.append(item->key());
    return keys;
}

LeftSideItemWidget* BaseLeftSide::item(const QString& key) const
{
    for (LeftSideItemWidget* item : shownItems())
        if (item->key() == key)
            return item;
    return nullptr;
}

} // namespace zv
