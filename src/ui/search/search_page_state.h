#pragma once

#include "db/bill_search_rows.h"
#include "model/filter/book_filter.h"
#include "ui/search/more_filter_state.h"
#include "ui/search/search_presenter.h"
#include "ui/search/search_view.h"

#include <QObject>
#include <functional>
#include <memory>

namespace zv {

class SearchPresenterImpl;

/// The logic of the search page: the keyword, the filters, the order, the
/// found bills grouped by month, the loading flag and which panel is open.
/// Filters change only through the panels' callbacks, the ledger choice and
/// the sort switch; each of those searches again.
///
/// Searches are numbered. Only the answer of the newest search is shown, and
/// only while its keyword is still the field's trimmed text; that answer
/// also ends the loading state, so the indicator stays while older answers
/// come in. A search's first screen is shown before its whole list, which
/// then replaces it and ends the loading state; its months may show before
/// their totals, which fill in when read.
class SearchPageState final : public QObject, public SearchView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPageState)

public:
    explicit SearchPageState(QObject* parent = nullptr);
    ~SearchPageState() override;

    const QString& keyword() const { return m_keyword; }
    const DateFilter& dateFilter() const { return m_date; }
    const std::optional<MoneyFilter>& moneyFilter() const { return m_money; }
    const TypesFilter& typesFilter() const { return m_types; }
    const BookFilter& bookFilter() const { return m_books; }
    const std::optional<SourceFilter>& sourceFilter() const { return m_source; }
    const std::optional<ImageFilter>& imageFilter() const { return m_image; }
    bool withoutAsset() const { return m_withoutAsset; }
    bool includeSubCategories() const { return m_includeSub; }
    bool newestFirst() const { return m_newestFirst; }
    bool isLoading() const { return m_loading; }
    bool isDateOpen() const { return m_dateOpen; }
    bool isFilterOpen() const { return m_filterOpen; }
    /// The result shown, grouped by month with its totals; none before the
    /// first answer.
    const std::shared_ptr<const BillSearchRows>& results() const { return m_results; }
    /// The rows of the result shown (a first screen shows the months read
    /// by then).
    int shownRows() const { return m_shownRows; }
    /// The bills of the result shown.
    qint64 shownBillCount() const;
    /// The number of the newest search.
    quint64 lastSearchId() const { return m_searchId; }

    /// The Filter button is highlighted while an amount bound is set or the
    /// types are not all types.
    bool isFilterHighlighted() const;
    /// "Books", or "Books(n)" from two ledgers on.
    QString booksLabel() const;
    /// The ledger button is only offered to a signed-in user.
    static bool showsBooksButton();

    /// The query the filters make for a keyword.
    SearchQuery query() const;

    /// Sets the loading flag and starts a search with the current values.
    void loadFromLocal();
    /// The field's report: the keyword (trimmed) changes and a search runs.
    void setKeyword(const QString& text);
    /// The date panel's callback.
    void onDateChosen(const DateFilter& date);
    /// The filter panel's callback.
    void onMoreChosen(const MoreFilterState::Result& result);
    /// The ledger chooser's Confirm; false, changing nothing, for no ledger.
    bool setBooks(const QList<Book>& books);
    /// The sort switch: flips the order and searches.
    void toggleSort();

    void toggleDatePanel();
    void toggleFilterPanel();
    void closePanels();

    void onGetListFromLocal(const QString& keyword, std::shared_ptr<const BillSearchRows> results,
                            quint64 searchId) override;
    void onGetFirstScreen(const QString& keyword, std::shared_ptr<const BillSearchRows> results,
                          quint64 searchId) override;
    void onTotalsRead(const QString& keyword, quint64 searchId) override;
    bool isWanted(const QString& keyword, quint64 searchId) const override;
    /// Whether the results shown are the first screen of a search whose
    /// whole list is still being read (the summary waits for it).
    bool isFirstScreen() const { return m_firstScreen; }

    /// Where the field's current text is read: an answer is shown only
    /// while its keyword is still that text, trimmed. Without it, the last
    /// reported keyword counts.
    void setFieldText(std::function<QString()> fieldText) { m_fieldText = std::move(fieldText); }

Q_SIGNALS:
    /// Filters, flags, loading or panels changed.
    void changed();
    /// The open panels changed.
    void panelsChanged();
    /// New results were taken.
    void resultsChanged();
    /// Months of the results shown, shown before their totals, have them now.
    void totalsChanged();

private:
    void setPanels(bool dateOpen, bool filterOpen);

    QString m_keyword;
    std::shared_ptr<const BillSearchRows> m_results;
    int m_shownRows = 0;
    DateFilter m_date;
    std::optional<MoneyFilter> m_money;
    TypesFilter m_types{false};
    BookFilter m_books;
    std::optional<SourceFilter> m_source;
    std::optional<ImageFilter> m_image;
    bool m_withoutAsset = false;
    bool m_includeSub = true;
    bool m_newestFirst = true;
    bool m_loading = false;
    bool m_firstScreen = false;
    bool m_dateOpen = false;
    bool m_filterOpen = false;
    quint64 m_searchId = 0;
    std::function<QString()> m_fieldText;
    SearchPresenterImpl* m_presenter = nullptr;
};

} // namespace zv
