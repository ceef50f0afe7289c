#include "ui/book/clear/clear_book_page.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/clear/clear_book_state.h"
#include "ui/book/detail/book_admin_rows.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

ClearBookPage::ClearBookPage(Key key, std::optional<Book> book, QWidget* parent) : BookWorkPage(key, parent)
{
    setObjectName(QLatin1String(kPageName));
    m_state = new ClearBookState(book, this);
    QVBoxLayout* rows = BookAdminRows::frame(this, S::book_clear_title(), true, 16);
    QWidget* body = rows->parentWidget();

    RoundedCard* card = BookAdminRows::card(body);
    auto* group = new QWidget;
    auto* groupRows = new QVBoxLayout(group);
    groupRows->setContentsMargins(0, 0, 0, 0);
    groupRows->setSpacing(0);
    if (AccountManager::instance().isLogin()) {
        m_bookRow =
            new OptionItem(S::title_clear_book(),
                           BookAdminRows::valueWithChevron(&m_bookText, QStringLiteral("clearBookText")),
                           {.onTap = [this] { chooseBook(); }}, group);
        m_bookRow->setObjectName(QStringLiteral("clearBookRow"));
        groupRows->addWidget(m_bookRow);
    }
    m_startRow =
        new OptionItem(S::title_clear_book_start(),
                       BookAdminRows::valueWithChevron(&m_startText, QStringLiteral("clearStartText")),
                       {.onTap = [this] { showDatePicker(true); }}, group);
    m_startRow->setObjectName(QStringLiteral("clearStartRow"));
    groupRows->addWidget(m_startRow);
    m_endRow = new OptionItem(S::title_clear_book_end(),
                              BookAdminRows::valueWithChevron(&m_endText, QStringLiteral("clearEndText")),
                              {.onTap = [this] { showDatePicker(false); }}, group);
    m_endRow->setObjectName(QStringLiteral("clearEndRow"));
    groupRows->addWidget(m_endRow);
    card->setContent(group);
    rows->addWidget(card);

    rows->addWidget(BookAdminRows::note(S::clear_book_tips(), body));
    m_button = BookAdminRows::dangerButton(
        S::start_clear_book(), [this] { showConfirmDialog(); }, QStringLiteral("clearBookButton"), body);
    rows->addWidget(m_button);
    rows->addStretch(1);

    connect(m_state, &ClearBookState::changed, this, [this] { refresh(); });
    connect(m_state, &ClearBookState::localProgress, this,
            [this](int percent) { m_localProgress.report(percent); });
    refresh();
}

void ClearBookPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kClearBook,
                           [](const QVariantMap&) -> QWidget* { return BasePage::create<ClearBookPage>(); });
    GotoPages::setOpener(GotoPage::ClearBook, [](QWidget* context, const GotoPageArgs&) {
        NamedPages::open(context, PageNames::kClearBook);
    });
}

void ClearBookPage::refresh()
{
    const auto dateText = [](const std::optional<QDate>& date) {
        return date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    if (m_bookText)
        m_bookText->setText(m_state->book() ? m_state->book()->name.value_or(QString()) : QString());
    m_startText->setText(dateText(m_state->start()));
    m_endText->setText(dateText(m_state->end()));
    m_button->setLoading(m_state->isBusy());
}

void ClearBookPage::chooseBook()
{
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book_to_clear();
    options.visible = -1;
    options.selectedBookId = m_state->book() ? m_state->book()->bookid : 0;
    ChooseBookSheet::openSingle(
        this, std::move(options), [this](const Book& book) { m_state->chooseBook(book); },
        QStringLiteral("clearBookChooser"));
}

void ClearBookPage::showDatePicker(bool start)
{
    const std::optional<QDate>& current = start ? m_state->start() : m_state->end();
    DatePickerParams params;
    if (current)
        params.initDate = QDateTime(*current, QTime(0, 0));
    QPointer<ClearBookPage> self(this);
    openSheet(this, [self, params, start](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> holder(sheet);
        auto* picker = new DatePickerWidget(
            params,
            [self, holder, start](const QDateTime& picked) {
                if (holder)
                    closeSheet(holder);
                if (!self)
                    return;
                if (start)
                    self->m_state->setStart(picked.date());
                else
                    self->m_state->setEnd(picked.date());
            },
            [holder] {
                if (holder)
                    closeSheet(holder);
            });
        picker->setObjectName(QStringLiteral("clearDatePicker"));
        return picker;
    });
}

bool ClearBookPage::isBusy() const
{
    return m_state->isBusy();
}

bool ClearBookPage::checkStart()
{
    return m_state->checkStart();
}

QCoro::Task<bool> ClearBookPage::work()
{
    return m_state->startClear();
}

QCoro::Task<void> ClearBookPage::succeeded()
{
    if (BookAdminRows::close(this))
        co_return;
    // A settings pane stays: it starts over with the same book.
    auto* fresh = new ClearBookState(m_state->book(), this);
    m_state->deleteLater();
    m_state = fresh;
    connect(fresh, &ClearBookState::changed, this, [this] { refresh(); });
    connect(fresh, &ClearBookState::localProgress, this, [this](int percent) { m_localProgress.report(percent); });
    refresh();
}

} // namespace zv
