#pragma once

#include "model/asset.h"
#include "ui/kit/order/order_page.h"

namespace zv {

class AssetSortPageState;

/// The order of the assets of one type (and sub type) and status, changed by
/// dragging rows and kept with "Save order", which shows only once the order
/// changed. Opened by name ("AssetSortPage", with "type", "stype" and
/// "status") from the asset list, the hidden assets and the debt pages. The
/// rows are the asset lists' own row widgets.
class AssetSortPage final : public OrderPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetSortPage)

public:
    static void registerPages();
    /// The widget that draws an asset's row: the row of the asset lists.
    static QWidget* buildRow(const Asset& asset, QWidget* parent);

    AssetSortPage(Key key, int type, int subType, int status, QWidget* parent = nullptr);
    ~AssetSortPage() override;

    AssetSortPageState* state() const { return m_state; }

protected:
    bool isLoaded() const override;
    void load() override;
    void moveRow(int from, int to) override;
    bool isSaving() const override;
    void saveOrder() override;

private:
    void rebuild();

    AssetSortPageState* m_state = nullptr;
};

} // namespace zv
