#pragma once

#include "model/asset.h"
#include "ui/kit/base_page.h"

#include <QPointer>

class QStackedWidget;

namespace zv {

class ActivityIndicator;
class AmountFitGroup;
class AssetLineListModel;
class AssetLineState;
class LazyWidgetList;
class ProcessButton;
class RangeYearSwitchWidget;
class ZVAppBar;

/// One asset's month-end balances over five years: the chart card, a row
/// per month with its discrepancy and balance, and the live month. In
/// adjust mode a tap on a month's balance types a new one; Save sends the
/// typed months, Reset drops the stored ones shown, Cancel forgets the
/// typing. The logic lives in `AssetLineState`; rows come from
/// `AssetLineListModel` and are built as they scroll into view.
class AssetLinePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetLinePage)

public:
    static inline const QString kPageName = QStringLiteral("AssetLinePage");

    AssetLinePage(Key key, Asset asset, QWidget* parent = nullptr);
    ~AssetLinePage() override;

    /// Pushes the page for the asset.
    static void start(QWidget* context, const Asset& asset);
    /// Registers the builder of "AssetLinePage" (argument "asset").
    static void registerPages();

    AssetLineState* state() const { return m_state; }
    AssetLineListModel* model() const { return m_model; }
    LazyWidgetList* list() const { return m_list; }
    RangeYearSwitchWidget* rangeSwitch() const { return m_range; }
    ProcessButton* saveButton() const { return m_save; }
    ProcessButton* resetButton() const { return m_reset; }
    /// The list position of the first month row.
    int firstMonthRow() const;

    /// What a tap on a month's discrepancy, on its balance, does.
    void onDiffTap(int historyIndex);
    void onBalanceTap(int historyIndex);
    void showRules();
    void showDiffTips();
    /// The confirmations of Save and Reset, then the calls.
    void saveAdjust();
    void resetAdjust();

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuildList();
    void refreshBars();
    QWidget* buildRow(int row);
    QWidget* buildChartCard();

    AssetLineState* m_state = nullptr;
    AssetLineListModel* m_model = nullptr;
    ZVAppBar* m_appBar = nullptr;
    RangeYearSwitchWidget* m_range = nullptr;
    QStackedWidget* m_body = nullptr;
    ActivityIndicator* m_busy = nullptr;
    LazyWidgetList* m_list = nullptr;
    QWidget* m_viewBar = nullptr;
    QWidget* m_adjustBar = nullptr;
    ProcessButton* m_save = nullptr;
    ProcessButton* m_reset = nullptr;
    // The months' amounts are read as one table: they shrink together.
    AmountFitGroup* m_amounts = nullptr;
};

} // namespace zv
