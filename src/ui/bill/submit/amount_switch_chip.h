#pragma once

#include "ui/bill/submit/abs_bill_chip.h"

#include <functional>

class QToolButton;

namespace zv {

class BillEditorState;

/// The common look of the fee and coupon chips. On, the chip shows its
/// plain name in bold in its highlight colour over that colour at 20 %, and
/// a check mark at its end that closes the entry as a tap on the chip
/// does. Off, it shows its name on the card colour, followed by the amount
/// in brackets when the typed amount is above 0 ("Fee(3.50)").
class AmountSwitchChip : public AbsBillChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmountSwitchChip)

public:
    static constexpr int kCheckSize = 20;

    bool isOn() const { return m_on; }
    /// The check mark; shown only while the chip is on.
    QToolButton* checkButton() const { return m_check; }
    /// The label for a state: the name, and the amount while off.
    static QString labelFor(const QString& name, bool on, const QString& valueText);

protected:
    struct Setup
    {
        QString name;
        QString closeTips;
        int highlightBillType = 0;
    };

    AmountSwitchChip(BillEditorState& entry, Setup setup, const QMargins& margin,
                     std::function<void()> onClick, QWidget* parent = nullptr);

    /// Whether the chip shows for this bill type.
    virtual bool visibleFor(int billType) const = 0;
    virtual bool readCheck() const = 0;
    virtual QString readValue() const = 0;
    /// The tap: flips the entry's switch (and whatever comes first).
    virtual void onTap() = 0;

    /// Redraws on every change of the switch and, while off, of the amount;
    /// the subclass calls it once it can answer `readCheck` and `readValue`.
    template <typename CheckSignal, typename ValueSignal>
    void watch(CheckSignal checkChanged, ValueSignal valueChanged)
    {
        connect(&m_entry, checkChanged, this, [this] { rebuild(); });
        connect(&m_entry, valueChanged, this, [this] {
            if (!isOn())
                rebuild();
        });
        rebuild();
    }
    /// Reads the entry again and redraws.
    void rebuild();
    BillEditorState& entry() const { return m_entry; }
    void runClickCallback() const;
    /// The label for the chip's state; the name and, while off, the amount.
    virtual QString labelText(bool on) const;
    /// The colour of the chip while on.
    virtual QColor highlight() const;

    QColor background() const override;
    QColor labelColor() const override;
    bool boldLabel() const override { return m_on; }
    int trailingWidth() const override { return m_on ? kCheckSize + 4 : 0; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCheck();

    BillEditorState& m_entry;
    Setup m_setup;
    std::function<void()> m_onClick;
    QToolButton* m_check = nullptr;
    bool m_on = false;
};

} // namespace zv
