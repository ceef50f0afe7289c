/*
 * Wraps a child widget and runs an asynchronous refresh under a spinner. Both code and the F5 key
 * end in refresh(), which turns away a second call while the flag is set; run() sets that flag,
 * awaits the action and resets everything at its end.
 */
#include "ui/kit/zv_refresh_indicator.h"

#include "net/catcher/start_task.h"
#include "net/offline_notice.h"
#include "ui/kit/activity_indicator.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

ZVRefreshIndicator::ZVRefreshIndicator(QWidget* child, Refresh onRefresh, bool enable, QWidget* parent)
    : QWidget(parent), m_child(child), m_onRefresh(std::move(onRefresh)), m_enable(enable)
{
    setObjectName(QStringLiteral("ZVRefreshIndicator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    m_spinner = new ActivityIndicator(28, QColor(), this);
    m_spinner->setStrokeWidth(2.5);
    m_spinner->hide();
}

QColor ZVRefreshIndicator::indicatorColor()
{
    const ColorScheme& s = ThemeHelper::currentTheme().scheme;
    if (s.primary == QColor(Qt::white) && s.primary.alpha() == 255)
        return s.secondary;
    return s.primary;
}

// Does not look at the enable flag, which limits the F5 key only.
bool ZVRefreshIndicator::refresh()
{
    if (m_refreshing)
        return false;
    startTask(run());
    return true;
}

QCoro::Task<void> ZVRefreshIndicator::run()
{
    m_refreshing = true;
    m_spinner->setColor(indicatorColor());
    m_spinner->show();
    // The child fills the whole widget, so the spinner has to be lifted above it.
    m_spinner->raise();
    // The spinner goes however the refresh ends, a thrown error included.
    struct Finish
    {
        // The widget may be destroyed while the action is awaited; the pointer is then null and
        // the cleanup is skipped.
        QPointer<ZVRefreshIndicator> self;
        ~Finish()
        {
            if (!self)
                return;
            // Cleared before the signal, so a slot may start the next refresh at once.
            self->m_refreshing = false;
            self->m_spinner->hide();
            Q_EMIT self->refreshFinished();
        }
    } finish{this};
    if (m_onRefresh)
        co_await m_onRefresh();
}

void ZVRefreshIndicator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // Accepted even when disabled, so F5 does not travel on to a parent widget.
        event->accept();
        if (m_enable) {
            OfflineNotice::userAsked();
            refresh();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZVRefreshIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, 16);
}

} // namespace zv
