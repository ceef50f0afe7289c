#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/local_work_progress.h"

#include <QCoroTask>

namespace zv {

/// What the pages that change a whole book share (clearing its bills,
/// moving them into another book): the checks and the typed-back code
/// before the work starts, the busy dialog over the work's local part, and
/// the end of the work, which closes that dialog and, after a success, lets
/// the page finish.
class BookWorkPage : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookWorkPage)

public:
    /// The busy dialog over the local part of the work.
    const LocalWorkProgress& localProgress() const { return m_localProgress; }
    /// `_showConfirmDialog`: the checks, then the code dialog; confirmed,
    /// the work starts.
    void showConfirmDialog();

protected:
    BookWorkPage(Key key, QWidget* parent);

    /// Runs the work; once it ended with the page still there, the busy
    /// dialog closes and a success goes on to `succeeded`.
    QCoro::Task<void> runWork();

    virtual bool isBusy() const = 0;
    /// False after the toast that says what is missing.
    virtual bool checkStart() = 0;
    virtual QCoro::Task<bool> work() = 0;
    virtual QCoro::Task<void> succeeded() = 0;

    LocalWorkProgress m_localProgress{this};
};

} // namespace zv
