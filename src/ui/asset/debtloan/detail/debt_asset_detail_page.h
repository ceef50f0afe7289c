#pragma once

#include "model/asset.h"
#include "ui/kit/base_page.h"
#include "ui/kit/picker/date_picker_state.h"

#include <QDateTime>
#include <QPointer>
#include <optional>

class QGridLayout;

namespace zv {

class DebtAssetDetailState;
class MonthBillListView;
class ProcessButton;
class ZVAppBar;
class ZVButtonCommon;

/// The detail page of a debt or loan: its figures card, then its bills with
/// their full dates; Edit and Delete on the app bar; at the bottom, while it
/// is open, Repayment (Receipt for a loan) and Append, and always the
/// finish button, which finishes it on a chosen date or takes the finish
/// back. A thin view over `DebtAssetDetailState`.
class DebtAssetDetailPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtAssetDetailPage)

public:
    DebtAssetDetailPage(Key key, const Asset& asset, QWidget* parent = nullptr);
    ~DebtAssetDetailPage() override;

    DebtAssetDetailState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    MonthBillListView* list() const { return m_list; }
    /// Null on a finished account.
    ZVButtonCommon* repayButton() const;
    ZVButtonCommon* appendButton() const;
    ProcessButton* finishButton() const;
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The buttons' actions (tests call them as a tap would).
    void repay();
    void appendDebt();
    void beforeFinish();
    void showFinishDatePicker();
    void editAsset();
    void deleteAsset();
    /// What the finish date sheet starts from and allows.
    static DatePickerParams finishDateParams();

    /// Below this width the finish button takes a row of its own.
    static constexpr int kOneRowMinWidth = 560;

protected:
    void initState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildBottom();
    void placeBottom();
    void finishOn(const std::optional<QDateTime>& date);

    DebtAssetDetailState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    MonthBillListView* m_list = nullptr;
    QWidget* m_bottom = nullptr;
    QGridLayout* m_bottomRow = nullptr;
    bool m_bottomNarrow = false;
    QPointer<ZVButtonCommon> m_repay;
    QPointer<ZVButtonCommon> m_append;
    QPointer<ProcessButton> m_finish;
    int m_shownStatus = -1;
};

} // namespace zv
