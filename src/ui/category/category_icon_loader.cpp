/*
 * Keeps the icon list in memory and refreshes it in the background. Table reads and fetches both
 * end in the same change signal, so a listener needs just one way to redraw.
 */
#include "ui/category/category_icon_loader.h"

#include "core/shared_functions.h"
#include "net/catcher/start_task.h"

#include <QPointer>
#include <QTimer>

namespace zv {

const QString CategoryIconLoader::kStampKey = QStringLiteral("time_last_refresh_cate_icons");

CategoryIconLoader::CategoryIconLoader(QObject* parent) : QObject(parent) {}

void CategoryIconLoader::load()
{
    // With the loader as context object, the timer's call is dropped if the loader is destroyed
    // within the delay.
    QTimer::singleShot(kDelayMs, this, [this] {
        readTable();
        if (m_icons.isEmpty() || isExpired(kStampKey, kRefreshIntervalMs))
            fetchNow();
    });
}

void CategoryIconLoader::readTable()
{
    m_icons = m_presenter.getAll();
    Q_EMIT iconsChanged();
}

void CategoryIconLoader::fetchNow()
{
    if (m_fetching)
        return;
    startTask(fetch());
}

QCoro::Task<void> CategoryIconLoader::fetch()
{
    m_fetching = true;
    Q_EMIT fetchingChanged(true);
    QPointer self(this);
    // A copy in the coroutine frame, so the request does not lean on a member of a loader
    // destroyed meanwhile.
    const CategoryIconPresenter presenter = m_presenter;
    const std::optional<QList<CategoryIcon>> fetched = co_await presenter.refresh();
    if (!self)
        co_return;
    m_fetching = false;
    if (fetched) {
        recordExpire(kStampKey);
        m_icons = *fetched;
        Q_EMIT iconsChanged();
    }
    Q_EMIT fetchingChanged(false);
}

} // namespace zv
