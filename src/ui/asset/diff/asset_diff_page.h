#pragma once

#include "net/api/asset_diff_params.h"
#include "ui/asset/diff/asset_diff_state.h"
#include "ui/kit/base_page.h"

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zv {

class AssetDiffHintWidget;
class OptionEditItem;
class OptionItem;
class ZVAppBar;

/// The balance-correction page: the difference between the new and the old
/// balance of an account, and whether the server books it as a correction
/// bill ("Generate", with category, flags and remark) or not. The page
/// sends nothing: it closes and hands its choices (or none, after "Do not
/// generate" is confirmed) to the callback. Leaving it another way calls
/// nothing.
class AssetDiffPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetDiffPage)

public:
    using OnResult = std::function<void(const std::optional<AssetDiffParams>& params)>;

    // The static opener below would hide the widget's own show().
    using QWidget::show;

    /// Opens the page: a dialog from desktop widths, else a pushed page.
    static AssetDiffPage* show(QWidget* context, OnResult onResult, double newBalance, double oldBalance);

    AssetDiffPage(Key key, OnResult onResult, double newBalance, double oldBalance,
                  QWidget* parent = nullptr);

    AssetDiffState& state() { return m_state; }
    const AssetDiffState& state() const { return m_state; }
    OptionEditItem* remarkItem() const { return m_remark; }
    /// The texts of the rows as shown: "diff", "type", "category", "flag".
    QString rowText(const QString& row) const;
    AssetDiffHintWidget* hint() const { return m_hint; }
    /// In a dialog the bar offers a close button instead of back.
    void useCloseButton();

    /// "Generate".
    void generate();
    /// "Do not generate": asks first.
    void skipGenerate();
    /// The category row's tap.
    void chooseCategory();
    /// The Bill Mark row's tap.
    void openBillFlagDialog();

protected:
    void initState() override;

private:
    void rebuildRows();
    void finish(const std::optional<AssetDiffParams>& params);

    AssetDiffState m_state;
    OnResult m_onResult;
    QVBoxLayout* m_rows = nullptr;
    AssetDiffHintWidget* m_hint = nullptr;
    OptionEditItem* m_remark = nullptr;
    QWidget* m_rowsBox = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QHash<QString, QLabel*> m_values;
    bool m_done = false;
};

} // namespace zv
