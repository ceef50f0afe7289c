#include "ui/book/book_submit_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/book_manager.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace zv {

BookSubmitPage::BookSubmitPage(Key key, std::optional<Book> editBook, QWidget* parent)
    : BasePage(key, parent), m_editBook(std::move(editBook))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(m_editBook ? S::title_book_edit() : S::title_book_add(),
                                            {.closeIcon = KitIcon::Kind::Close}));
    column->addStretch();
    setMinimumSize(320, 360);
}

void BookSubmitPage::show(QWidget* context, const std::optional<Book>& editBook)
{
    if (!context)
        return;
    if (Responsive::isDesktop(context->window()->size())) {
        openSheet(context, [editBook](QWidget*) { return BasePage::create<BookSubmitPage>(editBook); });
        return;
    }
    gotoPage(context, BasePage::create<BookSubmitPage>(editBook));
}

void BookSubmitPage::install()
{
    ZVMonthPicker::setOpenBookEditor(
        [](QWidget* host) { show(host, BookManager::instance().currentBook()); });
}

} // namespace zv
