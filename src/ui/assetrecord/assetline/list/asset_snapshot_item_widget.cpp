/*
 * Turns one model row into a fixed set of labels in three columns and wires taps on the last two.
 * The constructor reads the roles it needs from the index and keeps the values, not the index, so
 * a later change in the model does not reach a widget already built. Taps report the history index
 * read at that time through the callbacks in Actions. The difference label alone registers a
 * repaint for theme changes; the rest is set up once.
 */
#include "ui/assetrecord/assetline/list/asset_snapshot_item_widget.h"

#include "i18n/s.h"
#include "ui/assetrecord/assetline/list/asset_line_list_model.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/colored_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

// The transparent fill lets the row's own surface show through, while the cell still takes taps of
// its own.
TapSurface* cell(QWidget* parent)
{
    auto* surface = new TapSurface(parent);
    surface->setFill(QColor(Qt::transparent));
    return surface;
}

/// The application's style sheet colours labels, so a colour of their own goes the same way.
void setTextColor(QWidget* label, const QColor& color)
{
    // HexArgb keeps the alpha, which the plain colour name would drop: black at alpha 128 becomes
    // "color:#80000000;".
    label->setStyleSheet(QStringLiteral("color:%1;").arg(color.name(QColor::HexArgb)));
}

} // namespace

AssetSnapshotItemWidget::AssetSnapshotItemWidget(const QModelIndex& index, bool adjusting, bool last,
                                                 Actions actions, QWidget* parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("AssetSnapshotItemWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    // The last row closes the card: its bottom corners are rounded by 12 and it has no dividing
    // line. Rows before it are square with a line of 0.5, so they join without a gap in the
    // outline.
    setCorners(last ? CornerRadii::bottom(12) : CornerRadii::all(0));
    setBottomLine(last ? 0 : 0.5);
    // This is the number handed to both callbacks. It comes from the model's role and not from
    // index.row(), so callers must not treat it as a row position.
    const int historyIndex = index.data(AssetLineListModel::HistoryIndexRole).toInt();
    const bool realtime = index.data(AssetLineListModel::RealtimeRole).toBool();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);

    auto* monthCell = new QWidget(this);
    auto* monthColumn = new QVBoxLayout(monthCell);
    monthColumn->setContentsMargins(0, 12, 0, 12);
    monthColumn->setSpacing(2);
    auto* month = new PlainLabel(index.data(AssetLineListModel::MonthRole).toString(), monthCell);
    month->setObjectName(QStringLiteral("monthText"));
    monthColumn->addWidget(month);
    if (realtime) {
        auto* badge = new ColoredLabel(S::balance_sheet_realtime(), theme.scheme.secondary.lighter(185),
                                       theme.scheme.secondary, QMargins(4, 1, 4, 1), 10, monthCell);
        badge->setObjectName(QStringLiteral("realtimeBadge"));
        monthColumn->addWidget(badge, 0, Qt::AlignLeft);
    }
    // The cells of a row share the height of the tallest one, so the stretch keeps the month at
    // the top, level with the amounts, when another cell has a second line.
    monthColumn->addStretch();
    row->addWidget(monthCell, 1);

    m_diffCell = cell(this);
    m_diffCell->setObjectName(QStringLiteral("diffCell"));
    auto* diffColumn = new QVBoxLayout(m_diffCell);
    diffColumn->setContentsMargins(0, 12, 0, 12);
    diffColumn->setSpacing(2);
    m_diff = new AmountLabel(index.data(AssetLineListModel::DiffTextRole).toString(), m_diffCell);
    m_diff->setObjectName(QStringLiteral("diffText"));
    const int billType = index.data(AssetLineListModel::DiffBillTypeRole).toInt();
    // The amount's red or green has a shade of its own in each theme.
    const auto paintDiff = [diff = m_diff, billType] {
        const ThemeData& now = ThemeHelper::currentTheme();
        setTextColor(diff, billType < 0 ? now.hintColor : getBillColor(billType, now.isDark()));
    };
    paintDiff();
    new ThemeChangeWatcher(m_diff, paintDiff);
    diffColumn->addWidget(m_diff);
    // Without this role m_hint stays null, so callers of clickHint() must check it. The tap below
    // is set in either case.
    if (index.data(AssetLineListModel::ClickHintRole).toBool()) {
        m_hint = new PlainLabel(S::common_click_see(), m_diffCell);
        m_hint->setObjectName(QStringLiteral("clickHint"));
        applyTextStyle(m_hint, buildHintTextStyle(theme.hintColor, 11));
        diffColumn->addWidget(m_hint);
    }
    diffColumn->addStretch();
    // The callback is copied into the closure, so it does not depend on the actions argument,
    // which ends with the constructor. An empty callback is allowed and makes the tap do nothing.
    m_diffCell->setOnTap([on = actions.onDiffTap, historyIndex] {
        if (on)
            on(historyIndex);
    });
    row->addWidget(m_diffCell, 1);

    m_balanceCell = cell(this);
    m_balanceCell->setObjectName(QStringLiteral("balanceCell"));
    auto* balanceRow = new QHBoxLayout(m_balanceCell);
    balanceRow->setContentsMargins(0, 12, 0, 12);
    balanceRow->setSpacing(2);
    m_balance = new AmountLabel(index.data(AssetLineListModel::BalanceTextRole).toString(), m_balanceCell);
    m_balance->setObjectName(QStringLiteral("balanceText"));
    m_balance->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (index.data(AssetLineListModel::StoredRole).toBool())
        setTextColor(m_balance, theme.scheme.secondary);
    balanceRow->addWidget(m_balance, 1);
    // The live month gets no arrow even in adjust mode. The tap handler below is the same with or
    // without it, so the receiver of onBalanceTap has to tell the cases apart by the history
    // index.
    if (adjusting && !realtime) {
        auto* arrow = new ArrowIndicatorRightWidget(14, theme.hintColor, true, m_balanceCell);
        arrow->setObjectName(QStringLiteral("adjustArrow"));
        balanceRow->addWidget(arrow, 0, Qt::AlignTop);
    }
    m_balanceCell->setOnTap([on = actions.onBalanceTap, historyIndex] {
        if (on)
            on(historyIndex);
    });
    row->addWidget(m_balanceCell, 1);
}

} // namespace zv
