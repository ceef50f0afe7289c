#pragma once

#include "model/repeat_task.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace zv {

/// One recurring bill of the list as a card: the type or category icon, the
/// title and remark, the status badge; the amount (with its fee or coupon)
/// and the run count; the rule and end, the next run or why there is none,
/// and a menu button. A tap on the card calls `onTap`, the menu button
/// `onMenu`.
class RepeatTaskItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskItemWidget)

public:
    RepeatTaskItemWidget(const RepeatTask& task, std::function<void()> onTap, std::function<void()> onMenu,
                         QWidget* parent = nullptr);

    const RepeatTask& task() const { return m_task; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* moneyLabel() const { return m_money; }
    /// The "(Fee…)" or "(Coupon…)" part; null when the fee is 0.
    QLabel* feeLabel() const { return m_fee; }
    /// Null when there is no status line.
    QLabel* statusLine() const { return m_statusLine; }
    QWidget* badge() const { return m_badge; }
    QAbstractButton* menuButton() const { return m_menu; }

    /// The badge's text and colour for a status.
    static QString badgeText(std::optional<int> status);
    static QColor badgeColor(std::optional<int> status);
    /// The line under the rule: the next run for a running template, none
    /// for a suspended one, "Do Not Run Anymore" otherwise.
    static std::optional<QString> statusLineText(const RepeatTask& task);
    /// The money text of the total (money plus the fee's absolute value).
    static QString totalText(const RepeatTask& task);
    /// "(Fee5.00)" or "(Coupon5.00)"; empty for no fee.
    static QString feeText(const RepeatTask& task);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RepeatTask m_task;
    std::function<void()> m_onTap;
    QLabel* m_title = nullptr;
    QLabel* m_money = nullptr;
    QLabel* m_fee = nullptr;
    QLabel* m_statusLine = nullptr;
    QWidget* m_badge = nullptr;
    QAbstractButton* m_menu = nullptr;
};

} // namespace zv
