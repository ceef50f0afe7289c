/*
 * Shows a fixed list of bill types as tappable rows and collects the choice in m_working, a filter
 * of the sheet's own. The loading hooks answer from types() alone, so the list needs neither the
 * database nor the network. buildItem ties the tap of a row to tapType, which changes m_working
 * and then either rebuilds the rows or confirms. confirm passes m_working to the callback, the one
 * way the choice leaves through this code.
 */
#include "ui/export/export_bill_type_sheet.h"

#include "i18n/s.h"
#include "model/bill.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zv {

namespace {

constexpr int kMarkSize = 24;

// kAll is a value of the filter, not one of the bill types, so it takes its own text instead of a
// bill title.
QString typeName(int type)
{
    return type == TypesFilter::kAll ? S::all() : Bill::getBillTitle(type, nullptr, -1, false);
}

/// One type: its name and, when chosen, a check mark in the secondary colour.
class TypeRow final : public TapCard
{
public:
    TypeRow(const QString& text, std::optional<QString> markAsset, QWidget* parent) : TapCard(parent)
    {
        const ThemeData& t = ThemeHelper::currentTheme();
        auto* layout = new QHBoxLayout(this);
        // The left inset never drops below 12: a theme padding of 8 gives 12, one of 16 gives 16.
        layout->setContentsMargins(qMax(12, t.listRowPaddingH), 8, t.listRowPaddingH, 8);
        layout->setSpacing(16);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("typeText"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        applyTextStyle(label, t.bodyMedium);
        layout->addWidget(label, 1);
        if (markAsset) {
            auto* mark = new QLabel(this);
            mark->setObjectName(QStringLiteral("checkMark"));
            mark->setProperty("markAsset", *markAsset);
            mark->setFixedSize(kMarkSize, kMarkSize);
            mark->setPixmap(SvgPicture::render(*markAsset, QSize(kMarkSize, kMarkSize), mark->devicePixelRatioF(),
                                               t.scheme.secondary));
            layout->addWidget(mark, 0, Qt::AlignVCenter);
        }
        setMinimumHeight(56);
    }

protected:
    // The divider is filled after the card has painted, so the card's own painting cannot cover
    // it; it lies along the top edge.
    void paintEvent(QPaintEvent* event) override
    {
        TapCard::paintEvent(event);
        const DividerStyle line = buildDivider(0.5);
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), line.width), line.color);
    }
};

AbsListSheetWidget::Params typeSheetParams(const QString& title)
{
    AbsListSheetWidget::Params p;
    p.title = title;
    return p;
}

} // namespace

const QList<int>& ExportBillTypeSheet::types()
{
    static const QList<int> list{TypesFilter::kAll, Bill::kSpend,   Bill::kIncome, Bill::kBaoxiao,
                                 Bill::kTransfer,   Bill::kCreditRepay, Bill::kRefund, Bill::kBaoxiaoRecord};
    return list;
}

// types() is static, so it can feed the base constructor before the sheet's own members exist.
ExportBillTypeSheet::ExportBillTypeSheet(Key key, const QString& title, const std::optional<TypesFilter>& current,
                                         Callback callback, QWidget* parent)
    : AbsListSheetState<int>(key, typeSheetParams(title), types(), parent), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("ExportBillTypeSheet"));
    // Without a current filter m_working stays empty, and isChosen then marks no row, not even
    // All.
    if (current) {
        m_working = TypesFilter();
        m_working->copy(&*current);
    }
}

void ExportBillTypeSheet::tapType(int type)
{
    if (!m_working)
        m_working = TypesFilter();
    m_working->add(type);
    // Returns without a rebuild once confirmed, since the callback may already have closed the
    // sheet.
    if (m_working->isAll()) {
        confirm();
        return;
    }
    rebuild();
}

void ExportBillTypeSheet::confirm()
{
    if (m_callback)
        m_callback(m_working);
}

QWidget* ExportBillTypeSheet::rowOf(int type) const
{
    // A type never built gives a null QPointer, and a row destroyed since then reads as null too.
    return m_rows.value(type);
}

QCoro::Task<std::optional<ExportBillTypeSheet::Items>> ExportBillTypeSheet::loadFromDB()
{
    co_return types();
}

QCoro::Task<bool> ExportBillTypeSheet::needRefresh(std::optional<Items>)
{
    co_return false;
}

QCoro::Task<std::optional<ExportBillTypeSheet::Items>> ExportBillTypeSheet::loadFromAPI()
{
    co_return std::nullopt;
}

QWidget* ExportBillTypeSheet::buildItem(const int& type, int index)
{
    Q_UNUSED(index)
    std::optional<QString> mark;
    if (isChosen(type))
        mark = type == TypesFilter::kAll ? QStringLiteral("assets/icons/ic_done_all.svg")
                                         : QStringLiteral("assets/icons/ic_check.svg");
    auto* row = new TypeRow(typeName(type), mark, list()->viewport());
    row->setObjectName(QStringLiteral("exportType_%1").arg(type));
    row->setOnTap([this, type] { tapType(type); });
    // Building the row again replaces the entry of its type, so rowOf finds the newest one.
    m_rows.insert(type, row);
    return row;
}

QList<ActionItem> ExportBillTypeSheet::buildActions()
{
    ActionItem confirmAction;
    confirmAction.text = S::common_confirm();
    confirmAction.useSecondaryColor = true;
    confirmAction.onTap = [this] { confirm(); };
    return {confirmAction};
}

} // namespace zv
