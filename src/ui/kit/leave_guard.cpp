/*
 * Asks before a part of the window is left while a page in it has unsaved changes. mayLeave looks
 * for such a page with unsavedPageIn and either lets the caller go on or opens a dialog that does
 * the leaving once confirmed.
 */
#include "ui/kit/leave_guard.h"

#include "i18n/s.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_dialog_react.h"

#include <QPointer>

namespace zv {

BasePage* LeaveGuard::unsavedPageIn(QWidget* area)
{
    if (!area)
        return nullptr;
    if (auto* page = qobject_cast<BasePage*>(area); page && page->hasUnsavedChanges())
        return page;
    // Searches at every depth, so pages nested in other widgets count too; the first one with
    // changes is enough.
    for (BasePage* page : area->findChildren<BasePage*>()) {
        if (page->hasUnsavedChanges())
            return page;
    }
    return nullptr;
}

// On true the caller leaves by itself and `leave` is not called. On false it must stay: the dialog
// has only been opened, and `leave` runs later if the user confirms.
bool LeaveGuard::mayLeave(QWidget* area, std::function<void()> leave)
{
    BasePage* page = unsavedPageIn(area);
    if (!page)
        return true;
    DialogReactOptions options;
    options.confirmText = S::unsaved_changes_leave();
    options.confirmCallback = [page = QPointer<BasePage>(page), leave = std::move(leave)] {
        // The page may have gone meanwhile (a sign-out): nothing is left to leave.
        if (page && leave)
            leave();
    };
    openDialogReact(page, S::common_tips(), S::unsaved_changes_leave_msg(), std::move(options));
    return false;
}

} // namespace zv
