#include "ui/book/delete/delete_book_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/book/delete/delete_book_state.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

DeleteBookPage::DeleteBookPage(Key key, Book book, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DeleteBookPage"));
    m_state = new DeleteBookState(std::move(book), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(S::title_book_delete()));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(16);

    auto* card = new RoundedCard(
        buildOptionBg(), [] { return ThemeHelper::currentTheme().cardColor; }, body);
    auto* name = new PlainLabel(m_state->book().name.value_or(QString()));
    name->setObjectName(QStringLiteral("deleteBookName"));
    auto* row = new OptionItem(S::book_delete_name(), name);
    row->setObjectName(QStringLiteral("deleteBookRow"));
    card->setContent(row);
    rows->addWidget(card);

    rows->addWidget(BookAdminRows::note(S::book_delete_alert(), body));
    m_button = new ProcessButton(
        S::book_delete_confirm(), [this] { showConfirmDialog(); },
        {.bgColor = ThemeHelper::currentTheme().scheme.error}, body);
    m_button->setObjectName(QStringLiteral("deleteBookButton"));
    rows->addWidget(m_button);
    rows->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    connect(m_state, &DeleteBookState::changed, this, [this] { m_button->setLoading(m_state->isBusy()); });
}

void DeleteBookPage::showConfirmDialog()
{
    if (m_state->isBusy())
        return;
    QPointer<DeleteBookPage> self(this);
    showConfirmCodeDialog(this, [self] {
        if (self)
            startTask(self->startDelete());
    });
}

QCoro::Task<void> DeleteBookPage::startDelete()
{
    QPointer<DeleteBookPage> self(this);
    const bool deleted = co_await m_state->startDelete();
    if (self && deleted)
        BookAdminRows::close(self);
}

} // namespace zv
