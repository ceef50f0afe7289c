/*
 * Makes the month totals card clickable as a whole: a click opens the statistics page for the same
 * period. The card fills the widget without margins, so its size answers are passed on unchanged.
 */
#include "ui/home/mainbilllist/main_bill_list_top_header_mobile.h"

#include "model/billlist/home_page_data_list.h"
#include "ui/home/frames/main_header_widget.h"
#include "ui/namedpages/named_pages.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

// m_data must be declared before m_card: members are initialised in declaration order, and the
// card's initialiser may move dataList away.
MainBillListTopHeaderMobile::MainBillListTopHeaderMobile(std::shared_ptr<const HomePageDataList> dataList,
                                                         QWidget* parent)
    : QWidget(parent), m_data(dataList), m_card(new MainHeaderWidget(std::move(dataList), std::nullopt, false, this))
{
    setObjectName(QStringLiteral("MainBillListTopHeaderMobile"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);
}

int MainBillListTopHeaderMobile::heightForWidth(int width) const
{
    return m_card->heightForWidth(width);
}

QSize MainBillListTopHeaderMobile::sizeHint() const
{
    return m_card->sizeHint();
}

// Qt sends the release to the widget that was pressed even if the pointer has left it, so the rect
// check lets a user cancel by dragging off.
void MainBillListTopHeaderMobile::mouseReleaseEvent(QMouseEvent* event)
{
    // The book pill takes its own clicks; every other click lands here.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !m_data)
        return;
    NamedPages::open(this, PageNames::kBillStat, {{QStringLiteral("filter"), QVariant::fromValue(m_data->filter)}});
}

} // namespace zv
