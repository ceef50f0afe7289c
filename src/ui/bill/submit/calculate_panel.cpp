/*
 * Turns taps, forwarded key events and input-method text into key indexes and passes them to the
 * state object, which does the editing and the arithmetic. Keys are created in index order, so one
 * index gives both the place in the grid and the entry in m_cells. The layout is worked out again
 * whenever the panel or its window changes size, and it sets the panel's own height.
 */
#include "ui/bill/submit/calculate_panel.h"

#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "ui/bill/submit/input_cell.h"
#include "ui/bill/submit/keyboard_map.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_change_watcher.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <cmath>

namespace zv {

namespace {

/// In a column of a wide window the keys take the proportions of a
/// window as wide as the column.
QSizeF windowSize(const QWidget* widget)
{
    return ReadableColumn::roomFor(widget, widget->width());
}

} // namespace

CalculatePanel::CalculatePanel(Params params, QWidget* parent)
    : QWidget(parent), m_state(std::move(params.state)), m_billType(params.billType)
{
    setObjectName(QStringLiteral("calculate_panel"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_grid = new QGridLayout(this);
    for (int i = 0; i < CalculatePanelState::kKeyCount; ++i) {
        InputCell* cell = makeCell(i);
        m_cells.append(cell);
        // Four keys to a row: index 6 lands in row 1, column 2.
        m_grid->addWidget(cell, i / 4, i % 4);
    }
    new WindowSizeWatcher(this, [this] { relayout(); });
    // A transfer's save key is in the theme's text colour: picked again in the new theme.
    new ThemeChangeWatcher(this, [this] { setBillType(m_billType); });
    relayout();
}

// Builds the key for one index. Keys that show an icon or just the decimal sign also get a spoken
// name, which doubles as the tooltip; the others are left with their text.
InputCell* CalculatePanel::makeCell(int index)
{
    using P = CalculatePanelState;
    InputCell::Params p;
    p.index = index;
    p.onTap = [this](int i) { m_state.onCellCallback(i); };
    QString spoken;
    if (const int digit = P::digitOf(index); digit >= 0) {
        p.text = QString::number(digit);
    } else if (index == P::kDelete) {
        p.icon = InputCell::Icon::Delete;
        p.onLongPress = [this](int) { m_state.onLongPressDelete(); };
        spoken = S::common_delete();
    } else if (index == P::kMinus) {
        p.icon = InputCell::Icon::Minus;
        spoken = S::a11_calculate_substract();
    } else if (index == P::kPlus) {
        p.icon = InputCell::Icon::Plus;
        spoken = S::a11_calculate_add();
    } else if (index == P::kAgain) {
        p.text = S::keypad_again();
        p.fontSize = 16;
    } else if (index == P::kDecimal) {
        p.text = ZVMoneyFormatter::decimalSep().value_or(QStringLiteral("."));
        spoken = S::a11_calculate_decimal_separator();
    } else if (index == P::kSave) {
        p.text = S::common_save();
        p.fontSize = 16;
        p.bold = true;
        p.textColor = getBillColor(m_billType);
    }
    auto* cell = new InputCell(std::move(p), this);
    if (!spoken.isEmpty()) {
        cell->setAccessibleName(spoken);
        cell->setToolTip(spoken);
    }
    // The key starts in line with the state; later changes go through setShowMore, which updates
    // both.
    if (index == P::kAgain)
        cell->setEnabled(m_state.showMore());
    return cell;
}

// Returns false for an event that maps to no key and for one the state refuses, so the caller can
// tell that the input was not used.
bool CalculatePanel::onKeyboardInput(const QKeyEvent& event)
{
    const std::optional<int> index = KeyboardMap::indexOf(event);
    if (!index)
        return false;
    // A disabled key stops taps but not the keyboard, so the same rule is applied here, before the
    // state can touch the text.
    if (*index == CalculatePanelState::kAgain && !m_state.showMore())
        return false;
    return m_state.onCellCallback(*index);
}

bool CalculatePanel::onInputMethodText(const QString& text)
{
    const std::optional<int> index = KeyboardMap::indexOfText(text);
    return index && m_state.onCellCallback(*index);
}

void CalculatePanel::setBillType(int billType)
{
    m_billType = billType;
    m_cells.at(CalculatePanelState::kSave)->setTextColor(getBillColor(billType));
}

// Both sides must change together: the state refuses the action, while the cell shows that it is
// off and blocks taps.
void CalculatePanel::setShowMore(bool on)
{
    m_state.setShowMore(on);
    m_cells.at(CalculatePanelState::kAgain)->setEnabled(on);
}

void CalculatePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CalculatePanel::relayout()
{
    // This runs from resizeEvent and changes the height itself, so the sizes must not be derived
    // from the panel's current height, or each resize could set off another.
    const QSizeF window = windowSize(this);
    const int margin = CalculatePanelState::getButtonMargin(window);
    m_grid->setSpacing(margin);
    m_grid->setContentsMargins(margin, 0, margin, margin);
    // Five margins: the two outer ones and three gaps. A width of 390 with margin 6 gives keys 90
    // wide, and a ratio of 2 makes them 45 high. The floor of 1 covers a panel that has no width
    // yet.
    const double keyWidth = std::max(1.0, (width() - 5.0 * margin) / 4.0);
    const int keyHeight =
        std::clamp(int(std::lround(keyWidth / CalculatePanelState::getButtonRatio(window))), 36, 72);
    for (InputCell* cell : std::as_const(m_cells))
        cell->setFixedHeight(keyHeight);
    // Only four margins here, three gaps and the bottom one, as the top margin is 0: 4 * 45 + 4 *
    // 6 = 204.
    setFixedHeight(4 * keyHeight + 4 * margin);
}

} // namespace zv
