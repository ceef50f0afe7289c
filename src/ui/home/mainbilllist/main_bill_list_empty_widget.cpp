/*
 * Wraps the shared hint widget, filled with translated texts and a picture, in a one-item column
 * with a 24 pixel gap above it.
 */
#include "ui/home/mainbilllist/main_bill_list_empty_widget.h"

#include "i18n/s.h"
#include "ui/kit/display/empty_list_hint_widget.h"

#include <QVBoxLayout>

namespace zv {

MainBillListEmptyWidget::MainBillListEmptyWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainBillListEmptyWidget"));
    // The width follows the parent whatever the hint would like; the height stays at the size
    // hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    EmptyListHintWidget::Options options;
    options.title = S::main_bill_empty_title();
    options.hint = S::main_bill_empty_hint();
    options.image = QStringLiteral("assets/icons/ic_main_empty.svg");
    options.imageHeight = kImageHeight;
    column->addWidget(new EmptyListHintWidget(std::move(options), this));
}

} // namespace zv
