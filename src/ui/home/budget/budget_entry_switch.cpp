#include "ui/home/budget/budget_entry_switch.h"

#include "core/kv.h"
#include "core/toast.h"
#include "net/book_manager.h"

namespace zv {

void switchBudgetEntry(bool on, bool showToast)
{
    const qint64 bookId = BookManager::instance().currentBook().bookid;
    KV::saveUserBool(QStringLiteral("budget_main_entry_%1").arg(bookId), on);
    if (!on && showToast)
        toast(QStringLiteral("可以在 设置 页面重新开启此模块"));
}

} // namespace zv
