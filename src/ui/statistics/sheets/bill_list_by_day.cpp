/*
 * Reads the bills of a day and builds a header tile of its own instead of the shared counted
 * title. The sort button sits inside that tile, so no separate header actions are built here. The
 * two accessors find their widgets in the current header by name or type, which ties them to what
 * buildTitle() creates.
 */
#include "ui/statistics/sheets/bill_list_by_day.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>

namespace zv {

BillListByDay::BillListByDay(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                             const BookMemberFilter* members, QWidget* parent)
    : StatBillListSheet(key, title, date, books, members, parent)
{
    setObjectName(QStringLiteral("BillListByDay"));
}

QLabel* BillListByDay::titleLabel() const
{
    // Looked up on each call, because a header refresh may replace the tile; a pointer kept from
    // before may be stale.
    return header() ? header()->findChild<QLabel*>(QStringLiteral("day_sheet_title")) : nullptr;
}

ListSheetActionButton* BillListByDay::sortButton() const
{
    return header() ? header()->findChild<ListSheetActionButton*>() : nullptr;
}

QCoro::Task<std::optional<BillListByDay::Items>> BillListByDay::loadFromDB()
{
    DbResult<QList<Bill>> read = BillDao().listByDay(userId(), dateFilter(), bookFilter());
    if (!read) {
        qWarning().noquote() << "day bill sheet: the bills could not be read:" << read.error();
        co_return std::nullopt;
    }
    co_return std::move(read).value();
}

QWidget* BillListByDay::buildTitle(const QString& title, const std::optional<QString>&)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("day_sheet_tile"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    row->setSpacing(12);
    // Count and sort label are fixed when the tile is built: four bills give the bare title, five
    // add the count and the button.
    auto* label = new QLabel(countedTitle(title, itemCount(), kCountFrom), tile);
    label->setObjectName(QStringLiteral("day_sheet_title"));
    // Keeps QLabel from reading markup in a title as rich text.
    label->setTextFormat(Qt::PlainText);
    TextStyle style = t.titleMedium;
    style.size = kTitleSize;
    style.weight = QFont::DemiBold;
    style.color = t.bodyLarge.color;
    applyTextStyle(label, style);
    // The stretch gives the label all spare width and so pushes the sort button to the end of the
    // row.
    row->addWidget(label, 1);
    if (itemCount() >= kSortFrom)
        row->addWidget(new ListSheetActionButton(sortAction(false), tile));
    tile->setMinimumHeight(56);
    return tile;
}

} // namespace zv
