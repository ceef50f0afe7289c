#pragma once

#include "model/balance_sheet.h"
#include "model/filter/date_filter.h"
#include "ui/kit/base_page.h"

class QScrollArea;
class QVBoxLayout;

namespace zv {

class BalanceSheetDetailState;
class BalanceSheetHeaderWidget;

/// One month's balance sheet: the debt ratio with its level, then the asset
/// group (cash, receivables) and the liability group with their totals and a
/// row per asset. Follows corrections made in an asset's balance history
/// ("asset_trend.refresh"): the corrected row spins until the month has been
/// worked out again. Shows data only, writes nothing.
class BalanceSheetDetailPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetDetailPage)

public:
    static inline const QString kPageName = QStringLiteral("BalanceSheetDetailPage");

    BalanceSheetDetailPage(Key key, DateFilter dateFilter, BalanceSheet sheet, QWidget* parent = nullptr);
    ~BalanceSheetDetailPage() override;

    /// Pushes the page for the month of the sheet's time.
    static void start(QWidget* context, const BalanceSheet& sheet);
    /// "2024-03": the year in full, the month in two digits.
    static QString monthTitle(const DateFilter& filter);

    BalanceSheetDetailState* state() const { return m_state; }
    BalanceSheetHeaderWidget* header() const { return m_header; }
    /// The rows under the header, in order.
    QList<QWidget*> rows() const { return m_rows; }

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    BalanceSheetDetailState* m_state = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    BalanceSheetHeaderWidget* m_header = nullptr;
    /// Whether the rows were made in the dark theme, and whether a rebuild
    /// for another theme waits for the event loop.
    bool m_builtDark = false;
    bool m_restyleQueued = false;
    QList<QWidget*> m_rows;
};

} // namespace zv
