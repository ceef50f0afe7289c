#pragma once

#include "model/balance_sheet.h"

#include <QWidget>

namespace zv {

class BalanceSheetWidgetContent;

/// One entry of the month timeline: a 32-point disc in the secondary colour
/// with the month as two digits, on a vertical line (none above the first
/// entry, none below the last), and the month card to its right; no card
/// for a sheet without rows.
class BalanceSheetWidgetStyle1 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetWidgetStyle1)

public:
    static constexpr int kMarker = 32;
    static constexpr double kLineWidth = 1.5;

    BalanceSheetWidgetStyle1(const BalanceSheet& sheet, bool hasNext, bool first, QWidget* parent = nullptr);

    /// "03" for March.
    static QString monthText(qint64 timeInSec);

    QString marker() const { return m_month; }
    bool hasNext() const { return m_hasNext; }
    bool isFirst() const { return m_first; }
    /// Null for a sheet without rows.
    BalanceSheetWidgetContent* content() const { return m_content; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_month;
    bool m_hasNext = false;
    bool m_first = false;
    BalanceSheetWidgetContent* m_content = nullptr;
};

} // namespace zv
