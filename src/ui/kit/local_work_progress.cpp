/*
 * Opens the loading dialog on the first report and rewrites its text on later ones. Both pointers
 * are guarded: a context or dialog destroyed elsewhere reads as null.
 */
#include "ui/kit/local_work_progress.h"

#include "i18n/s.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/zelvik_dialog.h"

namespace zv {

void LocalWorkProgress::report(int percent)
{
    if (!m_dialog) {
        if (!m_context)
            return;
        m_dialog = showLoadingDialog(m_context, {}, false);
    }
    m_dialog->setText(S::local_records_progress().arg(percent));
}

LoadingDialog* LocalWorkProgress::dialog() const
{
    return m_dialog;
}

void LocalWorkProgress::close()
{
    if (m_dialog && !m_dialog->isClosed())
        m_dialog->close();
    m_dialog.clear();
}

} // namespace zv
