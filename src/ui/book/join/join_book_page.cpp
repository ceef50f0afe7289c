/*
 * Shows a two-step page: a field for an invitation code, then the book it found with a button to
 * join it. Both steps hand their work to `JoinBookState` and the page redraws itself in `refresh`
 * whenever that object emits `changed`, so the lookup's own result is not used here. The first
 * found book creates the card and turns the stack to the second page; no code here turns it back.
 * Only a successful join closes the page.
 */
#include "ui/book/join/join_book_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_text_field.h"
#include "ui/book/join/join_book_state.h"
#include "ui/book/list/book_item_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

JoinBookPage::JoinBookPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("JoinBookPage"));
    m_state = new JoinBookState(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(S::title_book_join()));

    m_stack = new QStackedWidget(this);
    auto* entry = new QWidget(m_stack);
    auto* entryColumn = new QVBoxLayout(entry);
    entryColumn->setContentsMargins(16, 16, 16, 16);
    entryColumn->setSpacing(16);
    m_field = new AccountTextField(S::book_invite_code(), S::common_click_to_input(), entry);
    m_field->setObjectName(QStringLiteral("joinCodeField"));
    // Digits on a touch keyboard; what is typed is not filtered.
    m_field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Enter runs the same lookup as Confirm. Pressing both in a row is harmless, as the state
    // ignores a lookup while another one runs.
    connect(m_field->edit(), &QLineEdit::returnPressed, this, [this] { startTask(startGetBookInfo()); });
    entryColumn->addWidget(m_field);
    m_confirm = new ProcessButton(
        S::common_confirm(), [this] { startTask(startGetBookInfo()); }, entry);
    m_confirm->setObjectName(QStringLiteral("joinConfirmButton"));
    entryColumn->addWidget(m_confirm);
    auto* guide = new QPushButton(S::book_join_guide_title(), entry);
    guide->setObjectName(QStringLiteral("joinGuideButton"));
    guide->setFlat(true);
    guide->setCursor(Qt::PointingHandCursor);
    guide->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; padding: 6px; }")
                             .arg(ThemeHelper::currentTheme().scheme.secondary.name()));
    connect(guide, &QPushButton::clicked, this, [this] { showGuideSheet(); });
    m_guide = guide;
    entryColumn->addWidget(guide, 0, Qt::AlignHCenter);
    entryColumn->addStretch(1);
    m_stack->addWidget(entry);

    // The second page starts with just the join button; its card needs a book and is added by
    // `refresh`.
    m_foundBox = new QWidget(m_stack);
    auto* foundColumn = new QVBoxLayout(m_foundBox);
    foundColumn->setContentsMargins(16, 16, 16, 16);
    foundColumn->setSpacing(24);
    m_join = new ProcessButton(
        S::book_join_confirm(), [this] { startTask(startJoin()); }, m_foundBox);
    m_join->setObjectName(QStringLiteral("joinBookButton"));
    foundColumn->addWidget(m_join);
    foundColumn->addStretch(1);
    m_stack->addWidget(m_foundBox);
    // On a wide window the field and the buttons keep to a readable column.
    column->addWidget(new ReadableColumn(m_stack, ReadableColumn::kWidth, this), 1);

    connect(m_state, &JoinBookState::changed, this, [this] { refresh(); });
    // Called once by hand, because the state has not emitted anything yet.
    refresh();
}

void JoinBookPage::open(QWidget* context)
{
    if (context)
        gotoPage(context, BasePage::create<JoinBookPage>());
}

bool JoinBookPage::isShowingBook() const
{
    return m_stack->currentWidget() == m_foundBox;
}

// Runs on every change of the state, so it must stand being repeated: the loading flags are simply
// set again, while the card is made once, guarded by `m_card`. A book found later would not
// replace the card.
void JoinBookPage::refresh()
{
    m_confirm->setLoading(m_state->isLookingUp());
    m_join->setLoading(m_state->isJoining());
    if (!m_card && m_state->foundBook()) {
        m_card = new BookItemWidget(*m_state->foundBook(), {}, m_foundBox);
        m_card->setObjectName(QStringLiteral("joinBookCard"));
        // Index 0 puts the card above the join button, which has been in this column since
        // construction.
        static_cast<QVBoxLayout*>(m_foundBox->layout())->insertWidget(0, m_card);
        m_stack->setCurrentWidget(m_foundBox);
        fitCard();
    }
}

// Sets the card's height from the width available to it. It runs when the card is made and on each
// resize of the page, and does nothing before there is a card or a usable width.
void JoinBookPage::fitCard()
{
    if (!m_card)
        return;
    // The 32 is the box's left and right margin of 16 each. A box 432 wide leaves 400 for the
    // card; with a ratio of 4 that makes it 100 high.
    const int width = m_foundBox->width() - 32;
    if (width <= 0)
        return;
    const double ratio = Book::getBookRatio(window()->size(), 1);
    m_card->setFixedHeight(int(std::lround(width / ratio)));
}

void JoinBookPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    // Only the first show takes the focus, so coming back to the page does not move it again.
    if (!m_focused) {
        m_focused = true;
        QPointer<QLineEdit> edit(m_field->edit());
        // Waits for the event loop, so the focus is set after the show event has been handled. The
        // timer is dropped with the page, and the pointer covers a field that went earlier.
        QTimer::singleShot(0, this, [edit] {
            if (edit)
                edit->setFocus(Qt::OtherFocusReason);
        });
    }
}

void JoinBookPage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    fitCard();
}

QCoro::Task<void> JoinBookPage::startGetBookInfo()
{
    co_await m_state->lookUp(m_field->text());
}

QCoro::Task<void> JoinBookPage::startJoin()
{
    // The page may be gone when the server answers, so it is tested before it is popped. A refused
    // join leaves it open for another try.
    QPointer<JoinBookPage> self(this);
    const bool joined = co_await m_state->join();
    if (self && joined)
        PageNavigator::maybePop(self);
}

void JoinBookPage::showGuideSheet()
{
    openSheet(this, [](QWidget*) -> QWidget* {
        BaseTipsListSheet::Params params;
        params.title = S::book_join_guide_title();
        auto* sheet = new IndexTipsListSheet(
            std::move(params), {S::book_join_guide_1(), S::book_join_guide_2(), S::book_join_guide_3()});
        sheet->setObjectName(QStringLiteral("joinGuideSheet"));
        return sheet;
    });
}

} // namespace zv
