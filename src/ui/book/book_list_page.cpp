#include "ui/book/book_list_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace zv {

BookListPage::BookListPage(Key key, int visible, QWidget* parent) : BasePage(key, parent), m_visible(visible)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(visible == 0 ? S::title_book_hidden() : S::title_book_manage(),
                                            {.closeIcon = KitIcon::Kind::Close}));
    column->addStretch();
    setMinimumSize(320, 360);
}

void BookListPage::start(QWidget* context, const std::optional<QString>& pageSource)
{
    Q_UNUSED(pageSource)
    if (!context)
        return;
    if (Responsive::isDesktop(context->window()->size())) {
        openSheet(context, [](QWidget*) { return BasePage::create<BookListPage>(1); },
                  {.showAsDialog = true});
        return;
    }
    gotoPage(context, BasePage::create<BookListPage>(1));
}

} // namespace zv
