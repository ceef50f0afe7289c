#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace zv {

class BillEditorState;

/// The line that explains the fee or coupon being typed: its title and what
/// the amounts come to ("Actual transfer out100.00, Transfer in99.00") on
/// the left, the typed text at the right in the colour of a spending (fee)
/// or an income (coupon). It takes the place of the remark line while the
/// fee or coupon entry is on and shows nothing for an income. It slides up
/// into place in 300 ms and back down when the entry closes.
class SubmitTransFeeLayout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitTransFeeLayout)

public:
    static constexpr int kSlideMs = 300;
    static constexpr int kMinHeight = 56;

    SubmitTransFeeLayout(BillEditorState& entry, QWidget* parent = nullptr);

    /// The explaining line for the fee (`isFee`) or coupon text of a bill of
    /// `billType` whose amount is `moneyText` (keypad texts both).
    static QString getFeeOrCouponHint(bool isFee, const QString& valueText, int billType,
                                      const QString& moneyText);

    /// Whether the line has content for the entry (an entry on, not income).
    bool hasContent() const;
    /// Slides in / out.
    void slideIn();
    void slideOut();
    /// 0 out of place .. 1 in place.
    double slidePosition() const { return m_position; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* hintLabel() const { return m_hint; }
    QLabel* valueLabel() const { return m_value; }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeContent();

    BillEditorState& m_entry;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_value = nullptr;
    QVariantAnimation* m_slide = nullptr;
    double m_position = 0;
    bool m_in = false;
};

} // namespace zv
