#pragma once

#include <QWidget>

class QLabel;

namespace zv {

/// The head of the asset or liability group: a card top with the group's
/// title and total, closed by a divider.
class BalanceSheetGroupWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetGroupWidget)

public:
    BalanceSheetGroupWidget(const QString& title, double total, QWidget* parent = nullptr);

    QLabel* totalLabel() const { return m_total; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_total = nullptr;
};

} // namespace zv
