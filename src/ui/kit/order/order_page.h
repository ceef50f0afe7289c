#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/order/order_list_view.h"

#include <QMargins>
#include <optional>

class QLabel;

namespace zv {

class ProcessButton;
class ZVAppBar;

/// A page that puts a list into a new order: the title bar, a hint once
/// the list is there, the rows (`OrderListView`) and, once the order
/// changed, "Save order", which shows its busy look while the save runs.
/// The page that derives from it holds the order's state and reports it
/// with `showOrder`; the list's moves and the save reach it through the
/// virtual calls.
class OrderPage : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderPage)

public:
    struct Options
    {
        QString title;
        QString hint;
        QMargins hintMargins;
        QMargins barMargins;
        /// Ctrl+Up and Ctrl+Down move the selected row.
        bool moveByKeys = false;
        /// The wait before the list is read, so the page opens at once.
        int loadDelayMs = 0;
        QString listName;
    };

    ~OrderPage() override;

    ZVAppBar* appBar() const { return m_appBar; }
    QString title() const;
    QLabel* hint() const { return m_hint; }
    OrderListView* list() const { return m_list; }
    ProcessButton* saveButton() const { return m_save; }
    /// Whether "Save order" is shown.
    bool showsSave() const;
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    OrderPage(Key key, Options options, OrderListView::RowBuilder build, QWidget* parent = nullptr);

    void initState() override;
    /// Shows the state: the hint once loaded, the rows when there are
    /// (the scroll position kept), "Save order" while changed.
    void showOrder(bool loaded, const std::optional<QList<OrderListView::Row>>& rows, bool changed, bool saving);

    virtual bool isLoaded() const = 0;
    virtual void load() = 0;
    virtual void moveRow(int from, int to) = 0;
    virtual bool isSaving() const = 0;
    /// Saves the order; not called while a save runs.
    virtual void saveOrder() = 0;

private:
    Options m_options;
    ZVAppBar* m_appBar = nullptr;
    QLabel* m_hint = nullptr;
    OrderListView* m_list = nullptr;
    QWidget* m_bottomBar = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
