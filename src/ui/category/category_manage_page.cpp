#include "ui/category/category_manage_page.h"

#include "i18n/s.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace zv {

CategoryManagePage::CategoryManagePage(Key key, Book book, int firstTab, QWidget* parent)
    : BasePage(key, parent), m_book(std::move(book)), m_firstTab(firstTab)
{
    setObjectName(QStringLiteral("CategoryManagePage"));
}

void CategoryManagePage::initState()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(S::category_manage(), {}, this));
    column->addStretch(1);
}

} // namespace zv
