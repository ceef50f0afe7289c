/*
 * Keeps a list of entries, bottom page first, beside a stacked layout that shows one of them; the
 * list decides the order and the layout follows. A push adds to both and announces the new top; a
 * pop shortens the list, shows the page below, announces it and only then disposes of the old page
 * and runs its callback. Pages deleted from elsewhere are noticed through their destroyed signal,
 * which is cut for pages that leave by pop or replace.
 */
#include "ui/kit/page_navigator.h"

#include "ui/kit/completion.h"
#include "ui/kit/leave_guard.h"
#include "ui/kit/modal_overlay.h"

#include <QStackedLayout>

namespace zv {

PageNavigator::PageNavigator(QWidget* root, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageNavigator"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    if (root) {
        m_entries.append(Entry{root, {}});
        addPage(root);
    }
}

PageNavigator::~PageNavigator()
{
    // Pages die with the navigator; their openers are not told.
    for (const Entry& e : std::as_const(m_entries)) {
        // The base class deletes the child pages after m_entries is gone, so a signal still
        // connected would reach pageDestroyed() with no list to work on.
        if (e.page)
            disconnect(e.page, nullptr, this, nullptr);
    }
}

PageNavigator* PageNavigator::of(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<PageNavigator*>(const_cast<QWidget*>(w)))
            return nav;
        if (auto* overlay = qobject_cast<const ModalOverlay*>(w)) {
            if (PageNavigator* nav = overlay->navigator())
                return nav;
        }
    }
    // Serves a widget that sits beside the navigator instead of inside it, such as a bar in the
    // same window.
    if (context && context->window())
        return context->window()->findChild<PageNavigator*>();
    return nullptr;
}

QWidget* PageNavigator::pageOf(const QWidget* context) const
{
    // The walk starts at `context`, so a page counts as holding itself. Null is possible even for
    // a navigator found by of(), which may not contain the widget at all.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        for (const Entry& e : m_entries) {
            if (e.page == w)
                return e.page;
        }
    }
    return nullptr;
}

bool PageNavigator::canGoBack(const QWidget* context)
{
    if (ModalOverlay::enclosing(context))
        return false;
    PageNavigator* nav = of(context);
    if (!nav)
        return false;
    QWidget* page = nav->pageOf(context);
    return page && page != nav->root();
}

bool PageNavigator::maybePop(const QWidget* context, const QVariant& result)
{
    if (ModalOverlay* overlay = ModalOverlay::enclosing(context)) {
        if (overlay->isClosed())
            return false;
        overlay->close();
        return true;
    }
    PageNavigator* nav = of(context);
    if (!nav)
        return false;
    QWidget* page = nav->pageOf(context);
    // A control in a covered page must not pop the page that lies over it.
    if (!page || page != nav->top())
        return false;
    // The callback may run much later, when the navigator or page is gone or another page is on
    // top, hence the guarded pointers and the second check of top().
    const bool now = LeaveGuard::mayLeave(
        page, [nav = QPointer<PageNavigator>(nav), page = QPointer<QWidget>(page), result] {
            if (nav && page && nav->top() == page)
                nav->pop(result);
        });
    // Asked: the page goes once the user agrees.
    return now ? nav->pop(result) : true;
}

void PageNavigator::addPage(QWidget* page)
{
    connect(page, &QObject::destroyed, this, &PageNavigator::pageDestroyed);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    Q_EMIT topChanged(page);
}

void PageNavigator::push(QWidget* page, ResultCallback onResult)
{
    if (!page)
        return;
    m_entries.append(Entry{page, std::move(onResult)});
    addPage(page);
}

QCoro::Task<QVariant> PageNavigator::pushForResult(QWidget* page)
{
    Completion<QVariant> done;
    push(page, [done](const QVariant& result) { done.complete(result); });
    co_return co_await done;
}

void PageNavigator::replace(QWidget* page, ResultCallback onResult, const QVariant& oldResult)
{
    if (!page)
        return;
    if (m_entries.isEmpty()) {
        push(page, std::move(onResult));
        return;
    }
    // The old entry is taken off first and disposed of last, so the depth stays the same and the
    // new page already shows when the old callback runs. With root and one page, the depth is 2
    // before and after.
    Entry old = m_entries.takeLast();
    m_entries.append(Entry{page, std::move(onResult)});
    addPage(page);
    dispose(std::move(old), oldResult);
}

bool PageNavigator::pop(const QVariant& result)
{
    if (!canPop())
        return false;
    Entry top = m_entries.takeLast();
    // Chosen before the old page leaves the layout, which would otherwise pick a current widget by
    // itself.
    if (QWidget* below = m_entries.constLast().page)
        m_stack->setCurrentWidget(below);
    Q_EMIT topChanged(this->top());
    dispose(std::move(top), result);
    return true;
}

void PageNavigator::popToRoot()
{
    // Goes through pop() from the top down, so openers receive an invalid QVariant. LeaveGuard is
    // not asked here; only maybePop() does that.
    while (pop()) {
    }
}

void PageNavigator::dispose(Entry entry, const QVariant& result)
{
    if (QWidget* page = entry.page) {
        disconnect(page, nullptr, this, nullptr);
        m_stack->removeWidget(page);
        page->hide();
        // Deleted from the event loop: the pop may come from the page's own button.
        page->deleteLater();
    }
    // Runs last, on an entry already off the list, so the callback can push or pop again.
    if (entry.onResult)
        entry.onResult(result);
}

void PageNavigator::pageDestroyed(QObject* page)
{
    // A page deleted by someone else leaves the stack without a result.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Qt clears guarded pointers before it emits destroyed, so the null test is what finds the
        // entry.
        if (m_entries[i].page.isNull() || m_entries[i].page == page) {
            const bool wasTop = i == m_entries.size() - 1;
            m_entries.removeAt(i);
            if (wasTop && !m_entries.isEmpty() && m_entries.constLast().page)
                m_stack->setCurrentWidget(m_entries.constLast().page);
            Q_EMIT topChanged(top());
            return;
        }
    }
}

QWidget* PageNavigator::root() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.constFirst().page.data();
}

QWidget* PageNavigator::top() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.constLast().page.data();
}

QList<QWidget*> PageNavigator::pages() const
{
    QList<QWidget*> out;
    for (const Entry& e : m_entries)
        out.append(e.page.data());
    return out;
}

} // namespace zv
