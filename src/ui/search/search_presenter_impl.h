#pragma once

#include "model/bill.h"
#include "ui/search/search_presenter.h"

#include <QObject>

namespace zv {

class SearchView;

/// The search over the local bill table. The query runs from the event loop
/// after the call returns, so the caller shows its loading state first; the
/// answer goes to the view only while the presenter lives and still has it.
/// The first screen of bills is read and answered first; the whole list
/// follows once the window has painted it (a long list of a scan takes far
/// longer than its first rows). A failed query is logged and answers an
/// empty list.
///
/// Signed out, the bills of the local default book carry the empty user
/// while its categories are kept under the local owner, and the search
/// reads each under its own.
class SearchPresenterImpl final : public QObject, public SearchPresenter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPresenterImpl)

public:
    explicit SearchPresenterImpl(SearchView* view, QObject* parent = nullptr);

    /// Forgets the view: later answers are dropped.
    void detachView() { m_view = nullptr; }

    QCoro::Task<void> searchFromLocal(SearchQuery query) override;

    /// Bills read before the whole list: more than a screen holds.
    static constexpr int kFirstScreenBills = 60;
    /// The wait after the first screen, for the window to paint it.
    static constexpr int kFirstScreenPaintMs = 16;

    /// The search itself, without the wait (benchmarks); at most `limit`
    /// bills when it is 0 or more.
    static QList<Bill> runQuery(const SearchQuery& query, int limit = -1);

private:
    SearchView* m_view;
};

} // namespace zv
