#pragma once

#include <QWidget>

class QLabel;

namespace zv {

/// A header amount: the money text of `money` in bold over `caption` in the
/// hint style, centred, inset 8 on every side.
class HeaderMoneyItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderMoneyItemWidget)

public:
    HeaderMoneyItemWidget(double money, const QString& caption, QWidget* parent = nullptr);

    QLabel* moneyLabel() const { return m_money; }
    QLabel* captionLabel() const { return m_caption; }

private:
    QLabel* m_money = nullptr;
    QLabel* m_caption = nullptr;
};

} // namespace zv
