#pragma once

#include "model/category.h"
#include "ui/cycle/installment/submit/base_installment_submit_page.h"

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zv {

class BillFlagSettingWidget;
class ImagePanelWidget;
class ListTileWithLongTrailing;
class OptionEditItem;
class ProcessButton;

/// Step 1 of the installment editor: what the plan's bills carry. The
/// category (a book first, then a spending category of it), the bill flags
/// while the user's "billflag" switch is on, the remark (opening with the
/// plan's name) and images.
class InstallmentSubmitPage1 final : public BaseInstallmentSubmitPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentSubmitPage1)

public:
    using OnNext = std::function<void()>;

    InstallmentSubmitPage1(InstallmentSubmitState& state, OnNext onNext, QWidget* parent = nullptr);

    ListTileWithLongTrailing* categoryRow() const { return m_categoryRow; }
    /// None while the "billflag" switch is off.
    BillFlagSettingWidget* flagRow() const { return m_flagRow; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ImagePanelWidget* imagePanel() const { return m_panel; }
    ProcessButton* nextButton() const { return m_next; }
    const std::optional<Category>& category() const { return m_category; }
    int billFlag() const { return m_flag; }

    void setCategory(const Category& category);
    /// The book chooser, then the chosen book's category chooser.
    void openCategoryChooser();
    void toggleImagePanel();
    void next();

private:
    void rebuildCategoryRow();
    void rebuildImageRow();

    OnNext m_onNext;
    QVBoxLayout* m_categoryBox = nullptr;
    ListTileWithLongTrailing* m_categoryRow = nullptr;
    BillFlagSettingWidget* m_flagRow = nullptr;
    OptionEditItem* m_remark = nullptr;
    QVBoxLayout* m_imageRowBox = nullptr;
    QWidget* m_imageRow = nullptr;
    ImagePanelWidget* m_panel = nullptr;
    ProcessButton* m_next = nullptr;
    std::optional<Category> m_category;
    int m_flag = 0;
    bool m_panelShown = false;
};

} // namespace zv
