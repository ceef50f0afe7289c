#pragma once

#include "db/bill_search_rows.h"
#include "ui/search/search_presenter.h"

#include <QObject>

#include <memory>

namespace zv {

class SearchReader;
class SearchView;

/// The search over the local bill table. The query runs from the event loop
/// after the call returns, so the caller shows its loading state first; the
/// answer goes to the view only while the presenter lives and still has it.
/// The result is read a month at a time on a worker (`SearchReader`) and
/// added to a `BillSearchRows`, so a search over a million bills never holds
/// the window: the months read once they fill a screen are answered first,
/// the whole result once every month is read. A failed query is logged and
/// answers an empty result.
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

    /// Rows read before the first answer: more than a screen holds.
    static constexpr int kFirstScreenRows = 60;

    /// The search's result, not yet read (benchmarks and tests read it).
    static std::shared_ptr<BillSearchRows> makeIndex(const SearchQuery& query);

private:
    SearchView* m_view;
    SearchReader* m_reader = nullptr; // made for the first search
    quint64 m_reading = 0;            // the search whose months are being added
};

} // namespace zv
