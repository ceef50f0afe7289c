#pragma once

#include <QAbstractButton>
#include <functional>

namespace zv {

/// One cell of the month and year choosers: a centred label 36 high.
/// Selected: bold in the secondary colour on a 30% secondary fill with a
/// 1-pixel secondary border and corners of 8. Disabled: faint, inert and
/// left out of the accessibility tree. Current: the label in the secondary
/// colour. Otherwise the on-surface colour at 87%. A cell that is not
/// disabled is announced as a button with its selected state.
class ZVDatePickerItemWidget final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVDatePickerItemWidget)

public:
    static constexpr int kHeight = 36;

    struct Params
    {
        QString text;
        bool isSelected = false;
        bool isDisabled = false;
        bool isCurrent = false;
    };

    explicit ZVDatePickerItemWidget(const Params& params, std::function<void()> onTap = {},
                                    QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    bool isDisabled() const { return m_disabled; }
    bool isCurrent() const { return m_current; }
    /// The colour the label is drawn in now.
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    bool m_disabled;
    bool m_current;
};

} // namespace zv
