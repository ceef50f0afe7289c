#pragma once

#include "model/installment.h"

#include <QColor>
#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

/// One installment plan of the list as a card: the title and card name with
/// the status badge; what is left of principal, interest and both; the
/// date box (start, and for a running plan the next repayment, with the
/// periods booked of all); and, for a plan that does not count in the
/// card's debt, a line that explains it in a dialog. A tap elsewhere calls
/// `onTap`.
class InstallmentItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentItemWidget)

public:
    InstallmentItemWidget(const Installment& plan, std::function<void()> onTap, QWidget* parent = nullptr);

    const Installment& plan() const { return m_plan; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* badge() const { return m_badge; }
    /// The lines of the date box, one or two.
    QList<QLabel*> dateLines() const { return m_dateLines; }
    /// The not-counted line; null when the plan counts.
    QWidget* notCountedLine() const { return m_notCounted; }

    static QString titleOf(const Installment& plan);
    static QString badgeText(int status);
    static QColor badgeColor(int status);
    /// Opens the dialog that explains the not-counted line.
    void showNotCountedTips();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Installment m_plan;
    std::function<void()> m_onTap;
    QLabel* m_title = nullptr;
    QWidget* m_badge = nullptr;
    QList<QLabel*> m_dateLines;
    QWidget* m_notCounted = nullptr;
};

} // namespace zv
