#include "ui/home/frames/main_dash_board_page.h"

#include "ui/namedpages/named_pages.h"

#include <QVBoxLayout>

namespace zv {

QStringList MainDashBoardPage::slotNames()
{
    return {QStringLiteral("MainRangeSummaryDashBoard"),  QStringLiteral("DailyBarChartDashBoard"),
            QStringLiteral("CategoryPieChartDashBoard"),  QStringLiteral("HomeBudgetWidgetPC"),
            QStringLiteral("BudgetCategoryCompareChart"), QStringLiteral("BudgetCategoryListTableWidget")};
}

MainDashBoardPage::MainDashBoardPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainDashBoardPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QStringList names = slotNames();
    for (int i = 0; i < names.size(); ++i) {
        // 12 above the summary and 12 between the daily chart and the pie chart.
        if (i == 0 || i == 2)
            column->addSpacing(12);
        // A card whose screen registered it shows; any other slot takes no room.
        // Offered this page as their parent: a finished card moved into it is
        // styled and polished a second time.
        const QVariantMap args{{QStringLiteral("container"), QVariant::fromValue<QWidget*>(this)}};
        QWidget* card = NamedPages::hasBuilder(names[i]) ? NamedPages::build(names[i], args) : nullptr;
        if (!card) {
            card = new QWidget(this);
            card->setFixedHeight(0);
        }
        if (card->parentWidget() != this)
            card->setParent(this);
        card->setObjectName(names[i]);
        column->addWidget(card);
    }
    column->addStretch(1);
}

QWidget* MainDashBoardPage::card(const QString& slot) const
{
    if (!slotNames().contains(slot))
        return nullptr;
    return findChild<QWidget*>(slot, Qt::FindDirectChildrenOnly);
}

bool MainDashBoardPage::setCard(const QString& slot, QWidget* card)
{
    QWidget* old = this->card(slot);
    if (!old || !card)
        return false;
    card->setObjectName(slot);
    delete layout()->replaceWidget(old, card);
    old->deleteLater();
    old->setObjectName(QString());
    card->show();
    return true;
}

} // namespace zv
