#pragma once

#include "model/balance_sheet.h"

#include <QWidget>

class QLabel;

namespace zv {

class BalanceSheetChangeLabelWidget;
class BalanceSheetRealTimeLabel;
class BalanceSheetShareBar;
class TapSurface;

/// The month card: the net assets with the change badge, the change against
/// the month before, the asset and liability totals and the share bar; the
/// current month's card carries the "Real-time" badge. A tap opens the
/// month's balance sheet.
class BalanceSheetWidgetContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetWidgetContent)

public:
    BalanceSheetWidgetContent(const BalanceSheet& sheet, bool first, QWidget* parent = nullptr);

    /// Money text of the card: thousands by the user's switch, the common money sign.
    static QString moneyText(double value);

    TapSurface* card() const { return m_card; }
    QLabel* netLabel() const { return m_net; }
    QLabel* changeLine() const { return m_changeLine; }
    QLabel* changeAmount() const { return m_changeAmount; }
    QLabel* assetLabel() const { return m_asset; }
    QLabel* liabilityLabel() const { return m_liability; }
    /// Null when the change ratio is 0.
    BalanceSheetChangeLabelWidget* badge() const { return m_badge; }
    /// Null outside the current month.
    BalanceSheetRealTimeLabel* realtimeLabel() const { return m_realtime; }
    BalanceSheetShareBar* shareBar() const { return m_bar; }

    /// The card's tap.
    void openDetail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeRealtime();

    BalanceSheet m_sheet;
    TapSurface* m_card = nullptr;
    QLabel* m_net = nullptr;
    QLabel* m_changeLine = nullptr;
    QLabel* m_changeAmount = nullptr;
    QLabel* m_asset = nullptr;
    QLabel* m_liability = nullptr;
    BalanceSheetChangeLabelWidget* m_badge = nullptr;
    BalanceSheetRealTimeLabel* m_realtime = nullptr;
    BalanceSheetShareBar* m_bar = nullptr;
};

} // namespace zv
