#include "ui/book/migrate/migrate_book_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/book/migrate/migrate_book_state.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

MigrateBookPage::MigrateBookPage(Key key, Book book, QWidget* parent) : BookWorkPage(key, parent)
{
    setObjectName(QStringLiteral("MigrateBookPage"));
    m_state = new MigrateBookState(book, this);
    QVBoxLayout* rows = BookAdminRows::frame(this, S::migrate_book_title(), true, 12);
    QWidget* body = rows->parentWidget();

    RoundedCard* card = BookAdminRows::card(body);
    auto* group = new QWidget;
    auto* groupRows = new QVBoxLayout(group);
    groupRows->setContentsMargins(0, 0, 0, 0);
    groupRows->setSpacing(0);
    m_sourceRow = new OptionItem(
        S::source_book(), BookAdminRows::valueWithChevron(&m_sourceText, QStringLiteral("migrateSourceText")),
        {.onTap = [this] { chooseBook(true); }}, group);
    m_sourceRow->setObjectName(QStringLiteral("migrateSourceRow"));
    groupRows->addWidget(m_sourceRow);
    m_targetRow = new OptionItem(
        S::target_book(), BookAdminRows::valueWithChevron(&m_targetText, QStringLiteral("migrateTargetText")),
        {.onTap = [this] { chooseBook(false); }}, group);
    m_targetRow->setObjectName(QStringLiteral("migrateTargetRow"));
    groupRows->addWidget(m_targetRow);
    card->setContent(group);
    rows->addWidget(card);

    for (const QString& text : {S::migrate_book_alert_1(), S::migrate_book_alert_2(),
                                S::migrate_book_alert_3(), S::migrate_book_alert_4()})
        rows->addWidget(BookAdminRows::note(text, body));
    rows->addSpacing(12);
    m_button = BookAdminRows::dangerButton(
        S::migrate_book_start(), [this] { showConfirmDialog(); }, QStringLiteral("migrateBookButton"), body);
    rows->addWidget(m_button);
    rows->addStretch(1);

    connect(m_state, &MigrateBookState::changed, this, [this] { refresh(); });
    connect(m_state, &MigrateBookState::localProgress, this,
            [this](int percent) { m_localProgress.report(percent); });
    refresh();
}

void MigrateBookPage::refresh()
{
    const auto nameOf = [](const std::optional<Book>& book) {
        return book ? book->name.value_or(QString()) : QString();
    };
    m_sourceText->setText(nameOf(m_state->source()));
    m_targetText->setText(nameOf(m_state->target()));
    m_button->setLoading(m_state->isBusy());
}

void MigrateBookPage::chooseBook(bool source)
{
    const std::optional<Book>& side = source ? m_state->source() : m_state->target();
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book_to_clear();
    options.visible = -1;
    options.selectedBookId = side ? side->bookid : 0;
    ChooseBookSheet::openSingle(
        this, std::move(options),
        [this, source](const Book& book) {
            if (source)
                m_state->chooseSource(book);
            else
                m_state->chooseTarget(book);
        },
        QStringLiteral("migrateBookChooser"));
}

bool MigrateBookPage::isBusy() const
{
    return m_state->isBusy();
}

bool MigrateBookPage::checkStart()
{
    return m_state->checkStart();
}

QCoro::Task<bool> MigrateBookPage::work()
{
    return m_state->startMigrate();
}

QCoro::Task<void> MigrateBookPage::succeeded()
{
    QPointer<MigrateBookPage> self(this);
    DialogReactOptions options{.barrierDismissible = false, .withCancel = false};
    co_await showDialogReact(this, S::common_tips(), S::migrate_book_finished_and_start_sync(),
                             std::move(options));
    if (self)
        BookAdminRows::close(self);
}

} // namespace zv
