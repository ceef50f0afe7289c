#pragma once

#include "model/card.h"
#include "ui/card/list/card_manage_mvp.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>

class QStackedLayout;
class QVBoxLayout;

namespace zv {

class CardListView;
class CardManagePresenterImpl;
class CardTypeBar;
class DialogOverlay;
class ProcessButton;
class ZVAppBar;
class ZVRefreshAppBarButton;
class ZVRefreshIndicator;

/// The user's cards ("Cards"): by type, with the type bar once there are
/// two types, copied, edited, deleted, and reordered in sort mode (type
/// "All" only) and saved with "Save order". Opened by name
/// (`PageNames::kCardManage`): pushed from the phone drawer, the right pane
/// of the desktop layout. A thin view over `CardManagePresenterImpl`.
class CardManage final : public BasePage, public ICardManageView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardManage)

public:
    static constexpr int kStartDelayMs = 250;
    static constexpr int kSortTipDelayMs = 300;
    static constexpr const char* kHelpPath = "plugin/card_manage.html";
    static inline const QString kSortGuideKey = QStringLiteral("show_user_card_sort_guide2");

    static void registerPages();

    explicit CardManage(Key key, QWidget* parent = nullptr);
    ~CardManage() override;

    // ICardManageView
    void onGetList(bool fromServer) override;
    bool isEmptyList() const override;
    void onDelete() override;

    /// Null until the page made it (250 ms after creation).
    CardManagePresenterImpl* presenter() const { return m_presenter.get(); }
    bool isLoaded() const { return m_loaded; }
    bool isSortMode() const { return m_sortMode; }
    bool isOrderChanged() const { return m_orderChanged; }
    bool isSaving() const { return m_saving; }
    ZVAppBar* appBar() const { return m_appBar; }
    CardListView* list() const { return m_list; }
    CardTypeBar* typeBar() const { return m_typeBar; }
    QWidget* emptyHint() const { return m_empty; }
    QWidget* saveBar() const { return m_saveBar; }
    ProcessButton* saveButton() const { return m_save; }
    ZVRefreshAppBarButton* refreshButton() const;
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The controls' actions (tests call them as a tap would).
    void startPresenter();
    void toggleSortMode();
    void addCard();
    void openHelp();
    void chooseType(int type);
    void onMoved(int oldIndex, int newIndex);
    void saveOrder();
    /// The option dialog of a shown card.
    DialogOverlay* openOptions(int row);
    void copyCard(const Card& card, bool full);
    DialogOverlay* confirmDelete(const Card& card);
    void refreshByUser();

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void rebuildAppBar();
    QWidget* buildEmptyHint();
    void showSortTip();
    QCoro::Task<void> runSave();
    QCoro::Task<void> runDelete(Card card);

    std::unique_ptr<CardManagePresenterImpl> m_presenter;
    QStackedLayout* m_stack = nullptr;
    QVBoxLayout* m_column = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refreshButton;
    CardTypeBar* m_typeBar = nullptr;
    /// Holds the bar in the cards' column; shown while the bar is.
    QWidget* m_typeColumn = nullptr;
    ZVRefreshIndicator* m_refresh = nullptr;
    CardListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_saveBar = nullptr;
    ProcessButton* m_save = nullptr;
    bool m_loaded = false;
    bool m_sortMode = false;
    bool m_orderChanged = false;
    bool m_saving = false;
    bool m_sortTipDue = false;
    bool m_refreshing = false;
    bool m_withTypeBar = false;
    /// What the app bar was last built for.
    QString m_barShape;
};

} // namespace zv
