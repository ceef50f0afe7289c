#pragma once

#include "model/installment.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace zv {

class HeaderMoneyItemWidget;

/// The six figures of an installment plan on a card: the principal, the
/// interest and their sum, then what is still to repay of each. Six in one
/// row on a desktop window, else two rows of three.
class InstallmentDetailHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentDetailHeader)

public:
    explicit InstallmentDetailHeader(const Installment& plan, QWidget* parent = nullptr);

    QList<HeaderMoneyItemWidget*> cells() const { return m_cells; }
    int columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    QGridLayout* m_grid = nullptr;
    QList<HeaderMoneyItemWidget*> m_cells;
    int m_columns = 0;
};

} // namespace zv
