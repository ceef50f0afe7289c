#pragma once

#include "ui/asset/submit/submit_asset_common_state.h"
#include "ui/kit/base_page.h"

#include <QHash>

class QVBoxLayout;

namespace zv {

class OptionEditItem;
class ProcessButton;
class SubmitAssetForm;
class ZVAppBar;

/// The asset editor of cash, credit-card, recharge and investment accounts:
/// a new account of a chosen type (and bank), or an existing account. On a
/// desktop-wide window it opens as a dialog, elsewhere as a page. The form's
/// values and save steps live in `SubmitAssetForm`; the request and the
/// storing of its answer in `SubmitAssetCommonState::submitAsset`. The
/// editor closes itself once the answer is stored.
class SubmitAssetCommonWidget final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitAssetCommonWidget)

    // The static opener below would hide the widget's own show().
    using QWidget::show;

public:
    /// Opens the editor over `context`: a dialog from desktop widths, else a
    /// pushed page. Returns the editor.
    static SubmitAssetCommonWidget* show(QWidget* context, SubmitAssetCommonOptions options);

    SubmitAssetCommonWidget(Key key, SubmitAssetCommonOptions options, QWidget* parent = nullptr);

    SubmitAssetCommonState* state() const { return m_state; }
    SubmitAssetForm* form() const { return m_form; }
    bool isEdit() const { return m_state->isEdit(); }
    /// "Edit Asset", or "Add Asset-" and the chosen type's name.
    QString title() const;
    ZVAppBar* appBar() const { return m_appBar; }
    /// In a dialog the bar offers a close button instead of back.
    void useCloseButton();
    OptionEditItem* nameItem() const { return m_name; }
    OptionEditItem* balanceItem() const { return m_balance; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ProcessButton* saveButton() const { return m_save; }
    /// The row built under a name ("type", "limit", "installment", "stateDate",
    /// "payDate", "statein", "currency", "incount"); none when not shown.
    QWidget* row(const QString& name) const { return m_rowByName.value(name); }

    /// The actions of the rows.
    void chooseType();
    void onLimitTap();
    void inputLimit();
    void chooseShareLimitAsset();
    void chooseStateDate();
    void choosePayDate();
    void onClickCurrency();
    void onSave();

protected:
    void initState() override;

private:
    void rebuildRows();
    void storeTexts();
    void closeEditor();
    void chooseCurrency();
    QWidget* addRow(const QString& name, QWidget* row);

    SubmitAssetCommonState* m_state = nullptr;
    SubmitAssetForm* m_form = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QVBoxLayout* m_before = nullptr;
    QVBoxLayout* m_credit = nullptr;
    QVBoxLayout* m_after = nullptr;
    OptionEditItem* m_name = nullptr;
    OptionEditItem* m_remark = nullptr;
    OptionEditItem* m_balance = nullptr;
    /// The form changed and the balance row is not rebuilt from it yet.
    bool m_balanceStale = false;
    ProcessButton* m_save = nullptr;
    QHash<QString, QWidget*> m_rowByName;
};

} // namespace zv
