#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class EmptyListHintWidget;
class ImportListState;
class LazyWidgetList;
class ZVAppBar;
class ZVRefreshIndicator;

/// The import records: one `ImportPackItemWidget` per batch under a refresh
/// control (loaded when the page first shows, again on F5), and the empty
/// hint while there are none. Deleting a batch shows the loading dialog
/// until the server has answered.
class ImportList final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportList)

public:
    explicit ImportList(Key key, QWidget* parent = nullptr);
    ~ImportList() override;

    ImportListState& state() const { return *m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    LazyWidgetList* list() const { return m_list; }
    ZVRefreshIndicator* refresher() const { return m_refresh; }
    /// The empty hint; hidden while there are batches.
    EmptyListHintWidget* emptyHint() const { return m_empty; }

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildRow(int row);

    ImportListState* m_state;
    ZVAppBar* m_appBar = nullptr;
    LazyWidgetList* m_list = nullptr;
    ZVRefreshIndicator* m_refresh = nullptr;
    EmptyListHintWidget* m_empty = nullptr;
    bool m_loadedOnce = false;
};

} // namespace zv
