/*
 * Lays out the form a derived page describes and drives its work: the button leads to the checks,
 * the confirmation, the state's run and, on success, to succeeded(). The form and the state may be
 * set in either order, because refresh() waits until both are there.
 */
#include "ui/book/detail/book_work_page.h"

#include "net/catcher/start_task.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/book/detail/book_work_state.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zv {

BookWorkPage::BookWorkPage(Key key, QWidget* parent) : BasePage(key, parent) {}

void BookWorkPage::buildForm(const Form& form)
{
    QVBoxLayout* layout = BookAdminRows::frame(this, form.title, true, form.spacing);
    QWidget* body = layout->parentWidget();

    RoundedCard* card = BookAdminRows::card(body);
    auto* group = new QWidget;
    auto* groupRows = new QVBoxLayout(group);
    groupRows->setContentsMargins(0, 0, 0, 0);
    groupRows->setSpacing(0);
    for (const Row& row : form.rows) {
        QLabel* text = nullptr;
        // valueWithChevron hands the label back through `text`, which is why it can be stored
        // below. Row i of the form sits at index i in both lists.
        auto* item = new OptionItem(row.title, BookAdminRows::valueWithChevron(&text, row.name + QLatin1String("Text")),
                                    {.onTap = row.onTap}, group);
        item->setObjectName(row.name + QLatin1String("Row"));
        groupRows->addWidget(item);
        m_rows << item;
        m_rowTexts << text;
    }
    card->setContent(group);
    layout->addWidget(card);

    for (const QString& note : form.notes)
        layout->addWidget(BookAdminRows::note(note, body));
    if (form.gapBeforeButton > 0)
        layout->addSpacing(form.gapBeforeButton);
    m_button = BookAdminRows::dangerButton(form.button, [this] { showConfirmDialog(); }, form.buttonName, body);
    layout->addWidget(m_button);
    layout->addStretch(1);
}

void BookWorkPage::setWorkState(BookWorkState* state)
{
    // Cuts all connections from the old state to this page, so its late progress cannot show up in
    // the new work's dialog.
    if (m_workState)
        m_workState->disconnect(this);
    m_workState = state;
    connect(state, &BookWorkState::changed, this, [this] { refresh(); });
    connect(state, &BookWorkState::localProgress, this, [this](int percent) { m_localProgress.report(percent); });
    refresh();
}

// An override has to call this base part, or the button stops following the busy state.
void BookWorkPage::refresh()
{
    if (m_button && m_workState)
        m_button->setLoading(m_workState->isBusy());
}

void BookWorkPage::showConfirmDialog()
{
    // checkStart comes last, so its checks are not run while work is under way.
    if (!m_workState || m_workState->isBusy() || !m_workState->checkStart())
        return;
    BookAdminRows::confirmThen(this, [this] { startTask(runWork()); });
}

QCoro::Task<void> BookWorkPage::runWork()
{
    QPointer<BookWorkPage> self(this);
    const bool done = co_await m_workState->run();
    // The page may have been closed during the work; its progress dialog and succeeded() are out
    // of reach then.
    if (!self)
        co_return;
    self->m_localProgress.close();
    if (done)
        co_await self->succeeded();
}

} // namespace zv
