#pragma once

#include "ui/kit/base_page.h"

class QLabel;

namespace zv {

class AssetSortListView;
class AssetSortPageState;
class ProcessButton;
class ZVAppBar;

/// The order of the assets of one type (and sub type) and status, changed by
/// dragging rows and kept with "Save order", which shows only once the order
/// changed. Opened by name ("AssetSortPage", with "type", "stype" and
/// "status") from the asset list, the hidden assets and the debt pages.
class AssetSortPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetSortPage)

public:
    static void registerPages();

    AssetSortPage(Key key, int type, int subType, int status, QWidget* parent = nullptr);
    ~AssetSortPage() override;

    AssetSortPageState* state() const { return m_state; }
    AssetSortListView* list() const { return m_list; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// Null until the order changed.
    ProcessButton* saveButton() const { return m_save; }
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuild();
    void save();

    AssetSortPageState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QLabel* m_hint = nullptr;
    AssetSortListView* m_list = nullptr;
    QWidget* m_bottomBar = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
