#pragma once

#include "model/category_icon.h"
#include "ui/category/category_icon_group.h"
#include "ui/category/category_icon_presenter.h"

#include <QList>
#include <QObject>

namespace zv {

/// Loads the icon catalogue for the category editor: 250 ms after `load`
/// (so the page's opening is not held up) it shows the local table, then
/// asks the server when the table is empty or its stamp
/// ("time_last_refresh_cate_icons", per user) is missing or older than two
/// hours; `fetchNow` (the grid's pull-down) asks at once. Only one request
/// is in flight at a time: a fetch asked for while one runs joins it. A
/// successful fetch replaces the list and records the stamp; a failed one
/// keeps the list shown and records nothing, so the next load asks again.
class CategoryIconLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryIconLoader)

public:
    static constexpr int kDelayMs = 250;
    static constexpr qint64 kRefreshIntervalMs = 7'200'000;
    static const QString kStampKey;

    explicit CategoryIconLoader(QObject* parent = nullptr);

    void load();
    void fetchNow();

    const QList<CategoryIcon>& icons() const { return m_icons; }
    QList<CategoryIconGroup> groups() const { return CategoryIconGroup::group(m_icons); }
    bool fetching() const { return m_fetching; }

Q_SIGNALS:
    /// The list shown changed (read from the table or fetched).
    void iconsChanged();
    /// A fetch started (true) or ended (false).
    void fetchingChanged(bool fetching);

private:
    void readTable();
    QCoro::Task<void> fetch();

    CategoryIconPresenter m_presenter;
    QList<CategoryIcon> m_icons;
    bool m_fetching = false;
};

} // namespace zv
