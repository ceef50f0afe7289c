#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class AmountLabel;
class ElidedLabel;

/// One cell of a statistics or summary grid: a one-line title in the small
/// body colour over a one-line bold money text, both centred. A tap runs
/// `onTap` when one is given.
class StatTopItemsCellWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatTopItemsCellWidget)

public:
    StatTopItemsCellWidget(const QString& title, const QString& money, std::function<void()> onTap = {},
                           QWidget* parent = nullptr);

    QString title() const;
    QString money() const;
    ElidedLabel* titleLabel() const { return m_title; }
    AmountLabel* moneyLabel() const { return m_money; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ElidedLabel* m_title;
    AmountLabel* m_money;
    std::function<void()> m_onTap;
};

} // namespace zv
