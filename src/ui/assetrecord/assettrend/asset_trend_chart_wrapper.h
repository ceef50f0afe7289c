#pragma once

#include "model/balance_sheet.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace zv {

class ActivityIndicator;
class AssetTrendChartLineWidget;
class AssetTrendChartState;
class ChartRatioBox;
class SwitchButton;

/// The trend chart card: a three-way switch (net assets, total assets, total
/// debt) over an area at the chart ratio holding the chart of the sheets,
/// a busy indicator over it while the page loads, and "No data" when no
/// sheet is there and nothing loads.
class AssetTrendChartWrapper final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTrendChartWrapper)

public:
    /// The modes of the switch's segments, left to right.
    static const QList<int>& segmentModes();

    /// `state` (not owned) holds the mode, which may be shared with the page.
    explicit AssetTrendChartWrapper(AssetTrendChartState* state, QWidget* parent = nullptr);

    /// The sheets, newest first.
    void setSheets(const QList<BalanceSheet>& sheets);
    void setLoading(bool loading);

    SwitchButton* segments() const { return m_segments; }
    /// Null while there is no sheet.
    AssetTrendChartLineWidget* chart() const { return m_chart; }
    ActivityIndicator* busyIndicator() const { return m_busy; }
    QLabel* emptyLabel() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    AssetTrendChartState* m_state;
    QList<BalanceSheet> m_sheets;
    bool m_loading = false;
    SwitchButton* m_segments = nullptr;
    ChartRatioBox* m_area = nullptr;
    AssetTrendChartLineWidget* m_chart = nullptr;
    ActivityIndicator* m_busy = nullptr;
    QLabel* m_empty = nullptr;
};

} // namespace zv
