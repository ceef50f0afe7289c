#include "ui/book/detail/book_work_page.h"

#include "net/catcher/start_task.h"
#include "ui/book/detail/book_admin_rows.h"

#include <QPointer>

namespace zv {

BookWorkPage::BookWorkPage(Key key, QWidget* parent) : BasePage(key, parent) {}

void BookWorkPage::showConfirmDialog()
{
    if (isBusy() || !checkStart())
        return;
    BookAdminRows::confirmThen(this, [this] { startTask(runWork()); });
}

QCoro::Task<void> BookWorkPage::runWork()
{
    QPointer<BookWorkPage> self(this);
    const bool done = co_await work();
    if (!self)
        co_return;
    self->m_localProgress.close();
    if (done)
        co_await self->succeeded();
}

} // namespace zv
