/*
 * Free functions that pages share: one pushes a page on the stack found from a widget and hides
 * the open layers meanwhile, the others choose an amount's colour, a chart's proportions and the
 * way a list scrolls back. The hidden layers are tied to the page's destroyed signal, so any way
 * the page goes brings them back. The colours also depend on a user setting and the current theme.
 */
#include "ui/kit/page_helpers.h"

#include "core/responsive.h"
#include "core/user_api_configs.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractScrollArea>
#include <QDebug>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace zv {

void gotoPage(QWidget* context, QWidget* page)
{
    if (!page)
        return;
    PageNavigator* nav = PageNavigator::of(context);
    if (!nav) {
        qWarning() << "gotoPage: no page stack for" << page->objectName();
        // The caller has handed the page over, so with no stack to own it the page must be deleted
        // here.
        page->deleteLater();
        return;
    }
    // A page opened from a dialog or sheet goes to the page stack beneath
    // it, where the layer would cover it: the open layers step aside while
    // the page lives and come back when it goes, as a page pushed over a
    // dialog route would.
    QList<QPointer<ModalOverlay>> aside;
    QWidget* host = ModalOverlay::hostFor(nav);
    // Layers step aside only when the context is inside one that does not hold this navigator.
    // Hiding a layer around the navigator would hide the new page as well.
    if (ModalOverlay* layer = ModalOverlay::enclosing(context); layer && host && !layer->isAncestorOf(nav)) {
        for (QObject* child : host->children()) {
            // Qt keeps sibling widgets in stacking order, lowest first, so `aside` lists the
            // layers from the bottom up.
            auto* overlay = qobject_cast<ModalOverlay*>(child);
            if (overlay && !overlay->isClosed() && overlay->isVisibleTo(host) && !overlay->isAncestorOf(nav))
                aside << overlay;
        }
    }
    nav->push(page);
    if (aside.isEmpty())
        return;
    for (const QPointer<ModalOverlay>& overlay : aside)
        overlay->hide();
    // The window's host outlives the page (the stack drops its own links to a popped page).
    QObject::connect(page, &QObject::destroyed, host, [aside] {
        // Raising them in that same order restores the stacking. A layer deleted meanwhile reads
        // as null, and one closed meanwhile stays hidden.
        for (const QPointer<ModalOverlay>& overlay : aside) {
            if (overlay && !overlay->isClosed()) {
                overlay->show();
                overlay->raise();
            }
        }
        // The last layer was the topmost, so it gets the keyboard back. `aside` cannot be empty
        // here, as the function returned early in that case.
        if (!aside.constLast().isNull() && !aside.constLast()->isClosed())
            aside.constLast()->setFocus(Qt::OtherFocusReason);
    });
}

QColor getBillColor(int billType, bool isDark)
{
    static const QColor red(QColor::fromRgba(0xFFEB595E));
    static const QColor redDark(QColor::fromRgba(0xFF99393D));
    static const QColor green(QColor::fromRgba(0xFF25B87A));
    static const QColor greenDark(QColor::fromRgba(0xFF1A8256));
    const QColor& spendColor = isDark ? redDark : red;
    const QColor& incomeColor = isDark ? greenDark : green;
    switch (billType) {
    case 0:
    case 7:
    case 10:
        return UserApiConfigs::getMoneyColorFlag() ? spendColor : incomeColor;
    case 1:
    case 6:
    case 11:
        return UserApiConfigs::getMoneyColorFlag() ? incomeColor : spendColor;
    case 5:
    case 21:
    case 22:
        return QColor::fromRgba(isDark ? 0xFF2B71C2 : 0xFF3792FA);
    case 20:
        return QColor::fromRgba(isDark ? 0xFF757575 : 0xFF9E9E9E);
    default:
        return ThemeHelper::currentTheme().bodyLarge.color;
    }
}

double getChartRatio(const QSizeF& window)
{
    if (Responsive::isDesktop(window))
        return 3.0;
    if (Responsive::isTablet(window))
        return 3.2;
    // At 16/9 a chart 360 wide is 202.5 high; at 3.2 it is 112.5.
    return Responsive::isLandscape(window) ? 3.2 : 16.0 / 9.0;
}

double getChartRatio(const QWidget* context)
{
    return getChartRatio(context ? QSizeF(context->window()->size()) : QSizeF());
}

void commonScrollToTop(QAbstractScrollArea* area)
{
    if (!area || !area->verticalScrollBar())
        return;
    QScrollBar* bar = area->verticalScrollBar();
    // The scroll bar owns the animation, so a list deleted during the scroll takes it along;
    // otherwise it deletes itself when it stops.
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(1000);
    animation->setEasingCurve(QEasingCurve::OutCirc);
    animation->setStartValue(bar->value());
    animation->setEndValue(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace zv
