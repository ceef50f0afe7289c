#pragma once

#include "ui/kit/base_page.h"

#include <QList>
#include <QPointer>

class QListView;
class QVBoxLayout;
class QVariantAnimation;

namespace zv {

class ActivityIndicator;
class EmptyListHintWidget;
class BillListStatSummaryWidget;
class ChooseBookSheet;
class DateFilterPanel;
class MoreFilterPanel;
class SearchDimmingLayer;
class SearchFilterButton;
class SearchListDelegate;
class SearchListModel;
class SearchPageState;
class SearchWidgetInList;
class ZVAppBar;

/// The bill search: a keyword field and filters over the local bills of one
/// or more ledgers, the results grouped by month under a summary card. The
/// logic lives in `SearchPageState`; the page draws it: the app bar with the
/// sync indicator, the filter bar (period, filters, ledgers while signed
/// in), the result list (model/view: no widget per bill), the shade and the
/// two drop-down panels, which live as long as the page and keep their
/// choices.
///
/// The first search runs 300 ms after the first frame; the field's reports,
/// the panels, the ledger choice, the sort switch and the bill events
/// ("bill.add", "bill.edit", "bill.delete", "bill.on_sync_success") search
/// again.
class SearchPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPage)

public:
    static constexpr int kFirstSearchDelayMs = 300;
    static constexpr int kSlideMs = 250;

    explicit SearchPage(Key key, QWidget* parent = nullptr);
    ~SearchPage() override;

    /// Makes the page the one opened by the name "SearchPage" (the main
    /// window's "search" pane and the search entries).
    static void registerPages();

    SearchPageState& state() const { return *m_state; }
    QListView* resultList() const { return m_list; }
    SearchListModel* resultModel() const { return m_model; }
    SearchWidgetInList* keywordField() const { return m_field; }
    /// The summary card; none before the first results.
    BillListStatSummaryWidget* summary() const { return m_summary; }
    DateFilterPanel* datePanel() const { return m_datePanel; }
    MoreFilterPanel* morePanel() const { return m_morePanel; }
    SearchDimmingLayer* dimmingLayer() const { return m_dim; }
    ActivityIndicator* loadingIndicator() const { return m_loading; }
    /// "No data" under the field once a finished search found nothing.
    EmptyListHintWidget* emptyHint() const { return m_empty; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// The filter bar's buttons: period, filters and, signed in, ledgers.
    QList<SearchFilterButton*> filterButtons() const;
    /// How far each panel has slid in (0 hidden, 1 in place).
    double dateSlide() const { return m_dateLevel; }
    double moreSlide() const { return m_moreLevel; }

    /// Opens the ledger chooser.
    void chooseBook();

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAppBar();
    void rebuildBar();
    void rebuildSummary();
    void onChanged();
    void updateEmptyHint();
    void placeEmptyHint();
    void animatePanels();
    void layoutBody();
    void placePanels();
    int panelHeight(QWidget* panel) const;

    SearchPageState* m_state;
    QVBoxLayout* m_column = nullptr;
    ZVAppBar* m_appBar = nullptr;
    bool m_phone = false;
    QWidget* m_bar = nullptr;
    QWidget* m_body = nullptr;
    QListView* m_list = nullptr;
    SearchListModel* m_model = nullptr;
    SearchListDelegate* m_delegate = nullptr;
    SearchWidgetInList* m_field = nullptr;
    BillListStatSummaryWidget* m_summary = nullptr;
    SearchDimmingLayer* m_dim = nullptr;
    DateFilterPanel* m_datePanel = nullptr;
    MoreFilterPanel* m_morePanel = nullptr;
    ActivityIndicator* m_loading = nullptr;
    EmptyListHintWidget* m_empty = nullptr;
    bool m_answered = false;
    QVariantAnimation* m_dateSlide = nullptr;
    QVariantAnimation* m_moreSlide = nullptr;
    double m_dateLevel = 0;
    double m_moreLevel = 0;
    bool m_drawn = false;
};

} // namespace zv
