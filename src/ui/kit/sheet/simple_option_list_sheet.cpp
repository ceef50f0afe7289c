/*
 * Feeds a fixed list of texts through the loading hooks of `AbsListSheetState`. The local load
 * returns the options, `needRefresh` declines a refresh and the remote load has nothing to give.
 * `buildItem` then turns a text and its index into a row, looking up description, image and
 * selection by that index.
 */
#include "ui/kit/sheet/simple_option_list_sheet.h"

#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/simple_option_row.h"

namespace zv {

namespace {

AbsListSheetWidget::Params sheetParams(const SimpleOptionListSheet::Options& options)
{
    AbsListSheetWidget::Params p;
    p.title = options.title;
    p.shrinkWrap = options.shrinkWrap;
    return p;
}

} // namespace

// The base class is initialised first and reads `options` intact; moving it into `m_options` has
// to stay after that.
SimpleOptionListSheet::SimpleOptionListSheet(Key key, Options options, QWidget* parent)
    : AbsListSheetState<QString>(key, sheetParams(options), options.options, parent),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("SimpleOptionListSheet"));
}

QCoro::Task<std::optional<SimpleOptionListSheet::Items>> SimpleOptionListSheet::loadFromDB()
{
    co_return m_options.options;
}

QCoro::Task<bool> SimpleOptionListSheet::needRefresh(std::optional<Items>)
{
    co_return false;
}

QCoro::Task<std::optional<SimpleOptionListSheet::Items>> SimpleOptionListSheet::loadFromAPI()
{
    co_return std::nullopt;
}

QWidget* SimpleOptionListSheet::buildItem(const QString& item, int index)
{
    // A custom builder gets just the parent and index: selection and `onItemClick` are not wired
    // up for its rows.
    if (m_options.itemBuilder)
        return m_options.itemBuilder(list()->viewport(), index);
    SimpleOptionRow::Row row;
    row.text = item;
    if (index < m_options.descriptions.size())
        row.description = m_options.descriptions[index];
    // `value` yields an empty string past the end of a short list, so such a row still has its
    // image slot.
    if (!m_options.icons.isEmpty())
        row.icon = m_options.icons.value(index);
    row.iconSize = m_options.iconSize;
    row.selected = index == m_options.selectedIndex;
    auto* w = new SimpleOptionRow(row, list()->viewport());
    w->setOnTap([this, index, item] {
        if (m_options.onItemClick)
            m_options.onItemClick(index, item);
    });
    return w;
}

} // namespace zv
