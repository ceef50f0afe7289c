#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"

#include <QList>
#include <functional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zv {

class CateManageActions;
class CateManageSingleState;
class CategoryManageCard;
class EmptyListHintWidget;
class ZVRefreshIndicator;

/// One tab of the category management page: the cards of the book's
/// top-level categories of one kind, expandable to their sub-categories,
/// under a pull-to-refresh (F5). It reads the table 250 ms after it is made
/// and then asks the server as its state decides; until the first read it
/// shows an empty placeholder. It reloads from the table on
/// "category.update" and "category.reorder" of its kind and on every
/// "category.delete". The callback hears true when a server refresh starts
/// and false when it ends.
class CateManageSinglePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateManageSinglePage)

public:
    static constexpr int kLoadDelayMs = 250;

    CateManageSinglePage(Key key, int kind, Book book, std::function<void(bool)> onRefreshing,
                         QWidget* parent = nullptr);
    ~CateManageSinglePage() override;

    int kind() const;
    CateManageSingleState* state() const { return m_state; }
    CateManageActions* actions() const { return m_actions; }
    /// The shown cards, in order.
    QList<CategoryManageCard*> cards() const;
    /// The card of a top-level category; null when not shown.
    CategoryManageCard* cardOf(qint64 id) const;
    /// The hint over an empty list; null until the list was read.
    EmptyListHintWidget* emptyHint() const { return m_empty; }
    ZVRefreshIndicator* refreshIndicator() const { return m_indicator; }
    QAbstractScrollArea* primaryScrollArea() const override;
    /// Whether the list shows (after the first table read).
    bool isContentShown() const;

    /// A server refresh whatever the stamp.
    void forceRefresh();

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();

    CateManageSingleState* m_state = nullptr;
    CateManageActions* m_actions = nullptr;
    std::function<void(bool)> m_onRefreshing;
    QStackedWidget* m_stack = nullptr;
    ZVRefreshIndicator* m_indicator = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listBody = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    EmptyListHintWidget* m_empty = nullptr;
    QList<CategoryManageCard*> m_cards;
};

} // namespace zv
