#pragma once

#include "db/bill_bulk_deletion.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace zv {

/// What the logic of a whole-book work shares (clearing a book's bills,
/// moving them into another book): the busy flag, the checks before the
/// typed-back code, the work itself, and the local deletion of its bills in
/// steps that report their progress.
class BookWorkState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookWorkState)

public:
    bool isBusy() const { return m_busy; }
    /// The checks before the code dialog, each refusal with its toast.
    virtual bool checkStart() const = 0;
    /// The work; true when it succeeded. The busy state ends with a failed
    /// reply, or with the local part.
    virtual QCoro::Task<bool> run() = 0;

Q_SIGNALS:
    void changed();
    /// The local part's progress after each of its steps but the last.
    void localProgress(int percent);

protected:
    explicit BookWorkState(QObject* parent) : QObject(parent) {}

    /// Sets the busy flag of `state`, if it is still there, and tells the page.
    static void setBusy(const QPointer<BookWorkState>& state, bool busy);
    /// Deletes the selected local bills in steps of one transaction while the
    /// window keeps painting (a book can hold hundreds of thousands), telling
    /// `state` the progress while it is there: once the server has done its
    /// part, the device follows even when the page has gone. A failure is
    /// logged under `work`.
    static QCoro::Task<void> deleteLocally(QPointer<BookWorkState> state, BillBulkDeletion::Selection selection,
                                           QString work);

private:
    bool m_busy = false;
};

} // namespace zv
