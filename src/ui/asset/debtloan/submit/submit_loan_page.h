#pragma once

#include "model/asset.h"
#include "ui/kit/base_page.h"

#include <QDateTime>
#include <optional>

class QVBoxLayout;

namespace zv {

class ImagePanelWidget;
class ListTileWithLongTrailing;
class OptionEditItem;
class ProcessButton;
class SubmitLoanForm;
class ZVSwitchWidget;

/// The form of a new debt or loan (amount, remark, receipt images, book and
/// account shown only then) or of an existing one (name, dates and whether
/// it counts in the totals). A thin view over `SubmitLoanForm`.
class SubmitLoanPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitLoanPage)

public:
    /// `assetSType`: 51 a new debt, 52 a new loan; ignored with `editAsset`.
    SubmitLoanPage(Key key, int assetSType, std::optional<Asset> editAsset = std::nullopt,
                   QWidget* parent = nullptr);

    /// Opens the form from `context`: in a dialog on a desktop-sized window,
    /// a pushed page otherwise. Returns the form (null without a context).
    static SubmitLoanPage* show(QWidget* context, int assetSType,
                                const std::optional<Asset>& editAsset = std::nullopt);
    using QWidget::show;

    SubmitLoanForm* form() const { return m_form; }
    OptionEditItem* nameItem() const { return m_name; }
    /// Null when editing, as are the remark, image, book and account rows.
    OptionEditItem* amountItem() const { return m_amount; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ListTileWithLongTrailing* imageRow() const { return m_imageRow; }
    ImagePanelWidget* imagePanel() const { return m_imagePanel; }
    ListTileWithLongTrailing* bookRow() const { return m_bookRow; }
    ListTileWithLongTrailing* accountRow() const { return m_accountRow; }
    ListTileWithLongTrailing* startRow() const { return m_startRow; }
    ListTileWithLongTrailing* endRow() const { return m_endRow; }
    ZVSwitchWidget* includeSwitch() const { return m_include; }
    ProcessButton* saveButton() const { return m_save; }

    /// The controls' actions (tests call them as a tap would).
    void onSave();
    void toggleImagePanel();
    void showDatePicker(bool forStart);
    void chooseAccount();
    void chooseBook();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildRows(QWidget* holder, QVBoxLayout* column);
    void refreshRows();
    void refreshImageIndicator();
    void hideSoftKeyboard();

    SubmitLoanForm* m_form = nullptr;
    OptionEditItem* m_name = nullptr;
    OptionEditItem* m_amount = nullptr;
    OptionEditItem* m_remark = nullptr;
    ListTileWithLongTrailing* m_imageRow = nullptr;
    QWidget* m_imageIndicatorHolder = nullptr;
    ImagePanelWidget* m_imagePanel = nullptr;
    ListTileWithLongTrailing* m_bookRow = nullptr;
    ListTileWithLongTrailing* m_accountRow = nullptr;
    ListTileWithLongTrailing* m_startRow = nullptr;
    ListTileWithLongTrailing* m_endRow = nullptr;
    ZVSwitchWidget* m_include = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
