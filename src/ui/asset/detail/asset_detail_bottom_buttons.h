#pragma once

class QWidget;

namespace zv {

class AbsAssetDetailPage;

/// The bottom buttons of the account detail pages; each opens the bill
/// editor for the page's account as it is when tapped.
class AssetDetailBottomButtons final
{
public:
    AssetDetailBottomButtons() = delete;

    /// "Add a new bill": the editor with the account chosen.
    static QWidget* addBill(AbsAssetDetailPage* page);
    /// "Repayment": the editor's transfer tab with the card receiving.
    static QWidget* repayment(AbsAssetDetailPage* page);
};

} // namespace zv
