#include "ui/baoxiao/baoxiao_list_model.h"

#include "core/format_money.h"
#include "core/user_api_configs.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_month.h"
#include "net/currency_helper.h"
#include "ui/baoxiao/select_bill_notifier.h"
#include "ui/bill/bill_view_helper.h"

#include <QDateTime>
#include <QSize>

namespace zv {

namespace {

QString amountText(double value)
{
    MoneyFormatOptions options;
    if (UserApiConfigs::isMultiCurrencyOpen())
        options.currencySign = CurrencyHelper::getBaseCurrencySign();
    return formatMoney(value, options);
}

BaoxiaoMonthHeader headerOf(const AbsBillGroup& group, BXFilterType filter,
                            const QHash<int, BaoxiaoListModel::MonthFacts>& facts)
{
    BaoxiaoMonthHeader h;
    h.key = group.getCollapseKey();
    h.title = group.getTitle();
    if (const auto* month = dynamic_cast<const BillGroupMonth*>(&group)) {
        const QDate date = QDateTime::fromSecsSinceEpoch(month->time).date();
        h.year = date.year();
        h.month = date.month();
    }
    const BaoxiaoListModel::MonthFacts f = facts.value(h.year * 100 + h.month);
    if (filter == BXFilterType::onlyHas) {
        h.amountLabel = S::baoxiao_ed();
        h.amount = amountText(group.stat.hasBaoXiao);
    } else {
        h.amountLabel = S::baoxiao_not();
        h.amount = amountText(group.stat.notBaoXiao);
    }
    h.subtitle = S::common_gong2() + countedText(f.count, S::common_bi_one(), S::common_bi());
    if (filter != BXFilterType::not_)
        h.subtitle += S::common_comma() + S::total_low_case() + QStringLiteral(" ") + amountText(f.total);
    return h;
}

} // namespace

BaoxiaoListModel::BaoxiaoListModel(std::shared_ptr<const SelectBillNotifier> selection, QObject* parent)
    : QAbstractListModel(parent), m_selection(std::move(selection))
{
}

void BaoxiaoListModel::setRows(const QList<BillListRow>& rows, BXFilterType filter,
                               std::function<bool(const AbsBillGroup&)> collapsed, const QSet<QString>& selectedMonths,
                               const QHash<int, MonthFacts>& facts)
{
    beginResetModel();
    m_rows = rows;
    m_headers.assign(size_t(rows.size()), std::nullopt);
    m_bills.assign(size_t(rows.size()), std::nullopt);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isGroup())
            continue;
        BaoxiaoMonthHeader h = headerOf(*rows.at(i).group, filter, facts);
        h.collapsed = collapsed && collapsed(*rows.at(i).group);
        h.selected = selectedMonths.contains(h.key);
        m_headers[size_t(i)] = h;
    }
    endResetModel();
}

void BaoxiaoListModel::setSelectedMonths(const QSet<QString>& selectedMonths)
{
    for (size_t i = 0; i < m_headers.size(); ++i) {
        if (m_headers[i])
            m_headers[i]->selected = selectedMonths.contains(m_headers[i]->key);
    }
    Q_EMIT dataChanged(index(0), index(int(m_rows.size())));
}

void BaoxiaoListModel::selectionChanged()
{
    Q_EMIT dataChanged(index(0), index(int(m_rows.size())));
}

bool BaoxiaoListModel::isHeader(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).isGroup();
}

const BaoxiaoMonthHeader* BaoxiaoListModel::header(int row) const
{
    if (!isHeader(row))
        return nullptr;
    return &*m_headers[size_t(row)];
}

const BillItemRow* BaoxiaoListModel::billRow(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).isGroup() || !m_rows.at(row).bill)
        return nullptr;
    std::optional<BillItemRow>& built = m_bills[size_t(row)];
    if (!built) {
        BillItemOptions options;
        options.showDate = true;
        // Only the presence of the callback matters here: it puts the check box in front.
        options.onCheckClicked = [](const Bill&) {};
        built = BillViewHelper::buildRow(*m_rows.at(row).bill, options);
        // The caption carries the reimbursed amount: it keeps its whole width, the remark gives way.
        built->captionTakesRest = false;
    }
    built->checked = m_selection && m_selection->contains(built->bill.id);
    return &*built;
}

const Bill* BaoxiaoListModel::billAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).isGroup())
        return nullptr;
    return m_rows.at(row).bill.get();
}

QList<BaoxiaoMonthHeader> BaoxiaoListModel::headers() const
{
    QList<BaoxiaoMonthHeader> out;
    for (const auto& h : m_headers) {
        if (h)
            out.append(*h);
    }
    return out;
}

int BaoxiaoListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

QVariant BaoxiaoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (isFooter(index.row()))
        return role == Qt::SizeHintRole ? QVariant(QSize(0, kFooterHeight)) : QVariant();
    if (index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole) {
        if (const BaoxiaoMonthHeader* h = header(index.row()))
            return h->title;
        if (const BillItemRow* b = billRow(index.row()))
            return b->title;
    }
    if (role == Qt::CheckStateRole) {
        if (const BaoxiaoMonthHeader* h = header(index.row()))
            return h->selected ? Qt::Checked : Qt::Unchecked;
        if (const BillItemRow* b = billRow(index.row()))
            return b->checked ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

} // namespace zv
