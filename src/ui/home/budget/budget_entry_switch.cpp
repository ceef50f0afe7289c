/*
 * Stores the card's on/off flag under a key per book, so hiding it in one book leaves the others
 * alone.
 */
#include "ui/home/budget/budget_entry_switch.h"

#include "core/kv.h"
#include "core/toast.h"
#include "net/book_manager.h"
#include "i18n/s.h"

namespace zv {

void switchBudgetEntry(bool on, bool showToast)
{
    const qint64 bookId = BookManager::instance().currentBook().bookid;
    KV::saveUserBool(QStringLiteral("budget_main_entry_%1").arg(bookId), on);
    if (!on && showToast)
        toast(S::budget_entry_hidden_hint());
}

} // namespace zv
