#pragma once

#include "db/bill_dao.h"
#include "model/billlist/range_bill_list_month.h"
#include "model/filter/keyword_filter.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QListView;
class QPropertyAnimation;
class QStackedWidget;

namespace zv {

class ActivityIndicator;
class BaoxiaoActionPanel;
class BaoxiaoListModel;
class Book;
class BookFilter;
class BottomPanelWrapper;
class BxManagePageBeforeUpgrade;
class EmptyListHintWidget;
class IBxPresenter;
class SearchWidgetInList;
class SelectBillNotifier;
class ZVAppBar;
struct BaoxiaoMonthHeader;

/// The reimbursable bills of one book by month ("Reimbursements"): filtered
/// by reimbursement state, book and keyword, chosen bill by bill (one
/// currency at a time) or a month at a time, then reimbursed or cancelled
/// from the panel that slides up while bills are chosen. Until the user's
/// reimbursement data has the current form it shows the upgrade card.
/// Opened by name (`PageNames::kBxManage`). Every load carries its filter,
/// book and keyword; an answer overtaken by a newer load is dropped.
class BxManagePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BxManagePage)

public:
    static constexpr int kPanelInMs = 250;
    static constexpr int kPanelOutMs = 400;
    static constexpr int kPanelMaxWidth = 600;

    static void registerPages();

    explicit BxManagePage(Key key, QWidget* parent = nullptr);
    ~BxManagePage() override;

    /// The service the page and its panels call (tests give their own).
    void setPresenter(std::shared_ptr<IBxPresenter> presenter);

    bool isUpgraded() const { return m_upgraded; }
    BXFilterType filter() const { return m_filter; }
    const BookFilter& books() const { return *m_books; }
    std::optional<QString> keyword() const { return m_keyword ? m_keyword->keyword : std::nullopt; }
    const std::shared_ptr<SelectBillNotifier>& selection() const { return m_selection; }
    const QSet<QString>& selectedMonths() const { return m_selectedMonths; }
    /// The loaded list; null before the first answer.
    const RangeBillListMonth* billList() const { return m_list.get(); }
    bool isLoaded() const { return m_list != nullptr; }
    int loadCount() const { return m_loads; }

    ZVAppBar* appBar() const { return m_bar; }
    QListView* listView() const { return m_view; }
    BaoxiaoListModel* model() const { return m_model; }
    BaoxiaoActionPanel* actionPanel() const { return m_panel; }
    /// Whether the bottom panel is (sliding) in.
    bool isPanelShown() const { return m_panelShown; }
    QWidget* panelFrame() const;
    EmptyListHintWidget* emptyHint() const { return m_empty; }
    ActivityIndicator* loadingIndicator() const { return m_loading; }
    BxManagePageBeforeUpgrade* upgradeView() const { return m_before; }
    QAbstractButton* filterButton(BXFilterType type) const;
    SearchWidgetInList* searchField() const { return m_search; }

    QAbstractScrollArea* primaryScrollArea() const override;

    /// The page's actions (tests call them as a tap would).
    QCoro::Task<void> refresh();
    void onFilterTypeChanged(BXFilterType type);
    void onKeyword(const QString& text);
    void chooseBook();
    /// A choice of the book sheet: false when it is the book already chosen.
    bool onBookChosen(const Book& book);
    /// The currency check of a bill's check box: false (with the dialog) when refused.
    bool checkCanSelect(const Bill& bill);
    void toggleBillSelect(const Bill& bill);
    void toggleGroupSelect(const BaoxiaoMonthHeader& header);
    void toggleGroupCollapse(const BaoxiaoMonthHeader& header);
    QCoro::Task<void> onCancel();
    void onUpgraded(bool upgraded);

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMain();
    void showView();
    void onGetList(QList<Bill> bills);
    void rebuildRows();
    void updateEmpty();
    void toggleBottomPanel();
    void placePanel(bool animate);
    /// Puts the three choices beside the title, or on a phone in a row of
    /// their own under the bar.
    void placeFilterSegments();
    QList<Bill> billsOfMonth(int year, int month) const;

    std::shared_ptr<SelectBillNotifier> m_selection;
    std::shared_ptr<IBxPresenter> m_presenter;
    bool m_upgraded = false;
    BXFilterType m_filter = BXFilterType::not_;
    BookFilter* m_books = nullptr;
    std::optional<KeywordFilter> m_keyword;
    std::unique_ptr<RangeBillListMonth> m_list;
    QSet<QString> m_selectedMonths;
    quint64 m_lastLoad = 0;
    int m_loads = 0;
    bool m_panelShown = false;

    QStackedWidget* m_stack = nullptr;
    BxManagePageBeforeUpgrade* m_before = nullptr;
    QWidget* m_main = nullptr;
    ZVAppBar* m_bar = nullptr;
    QList<QAbstractButton*> m_filterButtons;
    QWidget* m_segments = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    QWidget* m_segmentsRow = nullptr;
    SearchWidgetInList* m_search = nullptr;
    QListView* m_view = nullptr;
    BaoxiaoListModel* m_model = nullptr;
    EmptyListHintWidget* m_empty = nullptr;
    ActivityIndicator* m_loading = nullptr;
    QWidget* m_body = nullptr;
    BottomPanelWrapper* m_panelFrame = nullptr;
    BaoxiaoActionPanel* m_panel = nullptr;
    QPropertyAnimation* m_slide = nullptr;
};

} // namespace zv
