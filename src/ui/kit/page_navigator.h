#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace zv {

/// The page stack of one window. The root page stays at the bottom for the
/// whole run; pages pushed on top cover it and stay alive (and subscribed to
/// their events) until they are popped, when they are deleted and their
/// opener receives the result. Pages are full-size widgets; there is no
/// transition animation on the desktop.
///
/// Code inside a page, a dialog or a sheet finds its navigator with `of`.
class PageNavigator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageNavigator)

public:
    /// Receives what the page was popped with (an invalid QVariant for none).
    using ResultCallback = std::function<void(const QVariant&)>;

    /// Takes ownership of the root page.
    explicit PageNavigator(QWidget* root, QWidget* parent = nullptr);
    ~PageNavigator() override;

    /// The navigator that owns `context`: the nearest one among its parents,
    /// the one a dialog or sheet around it was opened from, else the one in
    /// its window. Null when there is none.
    static PageNavigator* of(const QWidget* context);

    /// What a back or close control inside `context` does: closes the
    /// dialog or sheet around it, else pops the page that holds it when that
    /// page is the top one above the root; a page with unsaved changes goes
    /// only once the user agrees (LeaveGuard). False when nothing closed or
    /// was asked.
    static bool maybePop(const QWidget* context, const QVariant& result = QVariant());
    /// Whether the page that holds `context` sits above the root (never
    /// inside a dialog or sheet).
    static bool canGoBack(const QWidget* context);

    /// Shows `page` on top; `onResult` runs after the page was popped.
    void push(QWidget* page, ResultCallback onResult = {});
    /// Pushes and completes with the result once the page is popped.
    QCoro::Task<QVariant> pushForResult(QWidget* page);
    /// Puts `page` in place of the top page, which is popped with
    /// `oldResult`; on the root it replaces the root.
    void replace(QWidget* page, ResultCallback onResult = {}, const QVariant& oldResult = QVariant());
    /// Pops the top page unless it is the root; false when nothing was popped.
    bool pop(const QVariant& result = QVariant());
    /// Pops until the root shows.
    void popToRoot();
    /// Whether a page above the root can be popped.
    bool canPop() const { return m_entries.size() > 1; }

    QWidget* root() const;
    QWidget* top() const;
    int depth() const { return int(m_entries.size()); }
    /// The pages from the root up.
    QList<QWidget*> pages() const;

Q_SIGNALS:
    /// The top page changed (push, pop or replace).
    void topChanged(QWidget* page);

private:
    struct Entry
    {
        QPointer<QWidget> page;
        ResultCallback onResult;
    };

    void addPage(QWidget* page);
    /// The stack's page that holds `context`, or null.
    QWidget* pageOf(const QWidget* context) const;
    /// Takes the page out of the stack and deletes it, then reports the result.
    void dispose(Entry entry, const QVariant& result);
    void pageDestroyed(QObject* page);

    QStackedLayout* m_stack = nullptr;
    QList<Entry> m_entries;
};

} // namespace zv
