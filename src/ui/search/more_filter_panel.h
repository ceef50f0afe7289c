#pragma once

#include "ui/search/base_filter_panel.h"
#include "ui/search/more_filter_state.h"

#include <functional>

class QLineEdit;
class QScrollArea;
class QToolButton;

namespace zv {

class FilterDatePeriodButton;

/// The search's "Filter" panel: an amount range, the image, source and bill
/// type choices and two switches, handed to the owner on Confirm. Reset
/// only resets the panel. The choices live in the panel's own
/// `MoreFilterState` for as long as the panel lives.
class MoreFilterPanel final : public BaseFilterPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoreFilterPanel)

public:
    using Callback = std::function<void(const MoreFilterState::Result& result)>;

    static constexpr int kFieldWidth = 120;
    static constexpr int kFieldHeight = 36;

    explicit MoreFilterPanel(Callback callback, QWidget* parent = nullptr);

    const MoreFilterState& state() const { return m_state; }
    QLineEdit* minField() const { return m_min; }
    QLineEdit* maxField() const { return m_max; }
    QToolButton* clearButton() const { return m_clear; }
    /// The chip of a choice: group "image", "source", "type" or "other" (0
    /// without assets, 1 sub-categories) and its code.
    FilterDatePeriodButton* chip(const QString& group, int code) const;
    QAbstractButton* resetButton() const { return m_reset; }
    QAbstractButton* confirmButton() const { return m_confirm; }

    void onConfirm();
    void onReset();

    /// The height of all its choices; the owner may give it less, and it scrolls.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    QWidget* buildContent() override;

private:
    QWidget* buildMoneyRow(QWidget* parent);
    QLineEdit* buildField(const QString& hint, QWidget* parent);
    void refreshChips();
    void refreshClear();
    void onCallback(const MoreFilterState::Result& result);

    Callback m_callback;
    MoreFilterState m_state;
    QScrollArea* m_scroll = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QToolButton* m_clear = nullptr;
    QWidget* m_chipBox = nullptr;
    QAbstractButton* m_reset = nullptr;
    QAbstractButton* m_confirm = nullptr;
};

} // namespace zv
