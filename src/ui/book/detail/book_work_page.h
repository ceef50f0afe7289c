#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/local_work_progress.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;

namespace zv {

class BookWorkState;
class OptionItem;
class ProcessButton;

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
    /// One tappable row of the form: its title, the value shown at its end,
    /// and the object names "<name>Row" and "<name>Text".
    struct Row
    {
        QString title;
        QString name;
        std::function<void()> onTap;
    };
    /// The whole form: the pages differ only in these.
    struct Form
    {
        QString title;
        int spacing = 16;
        QList<Row> rows;
        QStringList notes;
        int gapBeforeButton = 0;
        QString button;
        QString buttonName;
    };

    BookWorkPage(Key key, QWidget* parent);

    /// Lays out the form: a card of the rows, the notes, then the danger
    /// button that opens the code dialog. The rows and their value labels
    /// are in `rows()` and `rowTexts()`, in the form's order.
    void buildForm(const Form& form);
    const QList<OptionItem*>& rows() const { return m_rows; }
    const QList<QLabel*>& rowTexts() const { return m_rowTexts; }
    ProcessButton* button() const { return m_button; }

    /// The logic the page shows: its changes refresh the page, its local
    /// progress shows in the busy dialog. The page keeps following a state
    /// it is given later.
    void setWorkState(BookWorkState* state);
    BookWorkState* workState() const { return m_workState; }
    /// Shows the state's values; the base part shows whether it is busy.
    virtual void refresh();

    /// Runs the work; once it ended with the page still there, the busy
    /// dialog closes and a success goes on to `succeeded`.
    QCoro::Task<void> runWork();

    virtual QCoro::Task<void> succeeded() = 0;

    LocalWorkProgress m_localProgress{this};

private:
    BookWorkState* m_workState = nullptr;
    QList<OptionItem*> m_rows;
    QList<QLabel*> m_rowTexts;
    ProcessButton* m_button = nullptr;
};

} // namespace zv
