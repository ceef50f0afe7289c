/*
 * Builds a small sheet that fetches an invitation code as soon as it is constructed and copies it
 * on a click. The constructor lays out a two-page stack, spinner first and value second, then
 * starts `load`, which ends in `showCode` unless the sheet has gone in the meantime. `showCode`
 * stores the answer, restyles the label and turns the stack to the value page. `m_code` and
 * `m_phase` are the shared state: the style and the copying both depend on them.
 */
#include "ui/book/invite/book_invite_code_sheet.h"

#include "core/api_configs.h"
#include "core/shared_functions.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/catcher/start_task.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

BookInviteCodeSheet::BookInviteCodeSheet(qint64 bookId, QWidget* parent) : QWidget(parent), m_bookId(bookId)
{
    setObjectName(QStringLiteral("BookInviteCodeSheet"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 24);
    column->setSpacing(20);

    // The page order matters: the spinner goes in first as index 0 and the value second as index
    // 1, the index `showCode` switches to.
    m_area = new QStackedWidget(this);
    m_area->setObjectName(QStringLiteral("inviteCodeArea"));
    auto* spinnerBox = new QWidget(m_area);
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    m_spinner = new ActivityIndicator(24, QColor(), spinnerBox);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_area->addWidget(spinnerBox);

    auto* valueBox = new QWidget(m_area);
    auto* valueRow = new QHBoxLayout(valueBox);
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(8);
    valueRow->addStretch(1);
    m_codeLabel = new PlainLabel(QString(), valueBox);
    m_codeLabel->setObjectName(QStringLiteral("inviteCodeText"));
    // The phase is still Loading here, so the label starts with the normal code style and not the
    // refusal's.
    styleCode();
    valueRow->addWidget(m_codeLabel);
    auto* help = new QToolButton(valueBox);
    help->setObjectName(QStringLiteral("inviteCodeHelp"));
    help->setAutoRaise(true);
    help->setCursor(Qt::PointingHandCursor);
    help->setIconSize(QSize(20, 20));
    help->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; }"));
    connect(help, &QToolButton::clicked, this, [this] { openGuide(); });
    // Must be set before `paintHelpIcon`, which writes through `m_help`.
    m_help = help;
    paintHelpIcon();
    valueRow->addWidget(help);
    valueRow->addStretch(1);
    m_area->addWidget(valueBox);

    // One fixed height for both pages keeps the sheet from changing size when the code replaces
    // the spinner.
    m_area->setFixedHeight(56);
    column->addWidget(m_area);

    auto* tips = new PlainLabel(S::book_member_invite_code_tips2(), this);
    tips->setObjectName(QStringLiteral("inviteCodeTips"));
    tips->setAlignment(Qt::AlignCenter);
    tips->setWordWrap(true);
    applyTextStyle(tips, {.color = theme.hintColor, .size = 13});
    column->addWidget(tips);

    m_copy = new ZVSecondaryButton(
        S::click_to_copy(), [this] { onClick(); }, this);
    m_copy->setObjectName(QStringLiteral("inviteCodeCopy"));
    column->addWidget(m_copy);
    setMinimumWidth(320);
    // The icon is a picture rendered in the hint colour of the moment, so it has to be rendered
    // again when the theme changes.
    new ThemeChangeWatcher(this, [this] { paintHelpIcon(); });

    // Comes last because a QCoro task runs at once up to its first suspension: for a signed-out
    // user `showCode` is reached inside this constructor and needs the label and the stack to
    // exist.
    startTask(load());
}

void BookInviteCodeSheet::show(QWidget* context, qint64 bookId)
{
    if (!context)
        return;
    openSheet(context, [bookId](QWidget*) -> QWidget* { return new BookInviteCodeSheet(bookId); });
}

QCoro::Task<void> BookInviteCodeSheet::load()
{
    // The sheet can be closed while the request runs; the pointer is tested after the await,
    // before any member is touched.
    QPointer<BookInviteCodeSheet> self(this);
    // A code opens the owner's book to others: only for a signed-in owner.
    if (!AccountManager::instance().checkLogin()) {
        showCode(std::nullopt);
        co_return;
    }
    const APIResult result = co_await BookAPI().getInviteCode(AccountManager::instance().userId(), m_bookId);
    if (!self)
        co_return;
    // A refused call and a success with an empty text are treated alike: both become "no code" and
    // show the load error.
    const QString code = result.isSuccess() ? result.dataAs<QString>() : QString();
    showCode(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
}

// The code and the phase are stored before `styleCode` runs, since it reads both to choose between
// the code's style and the refusal's.
void BookInviteCodeSheet::showCode(const std::optional<QString>& code)
{
    m_code = code;
    m_phase = Phase::Shown;
    m_codeLabel->setText(code ? *code : S::common_load_error());
    styleCode();
    m_area->setCurrentIndex(1);
}

// The choice is captured by value, so a later theme change repeats the same choice with new
// colours. After `m_code` or `m_phase` changes this has to be called again.
void BookInviteCodeSheet::styleCode()
{
    const bool refused = m_phase == Phase::Shown && !m_code;
    applyThemedTextStyle(m_codeLabel, [refused](const ThemeData& theme) {
        return refused ? TextStyle{.color = theme.scheme.error, .size = 20, .weight = QFont::Bold}
                       : TextStyle{.color = theme.bodyLarge.color, .size = 32, .weight = QFont::Bold};
    });
}

void BookInviteCodeSheet::paintHelpIcon()
{
    m_help->setIcon(
        QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_help_outline.svg"), QSize(20, 20),
                                 devicePixelRatioF(), ThemeHelper::currentTheme().hintColor)));
}

void BookInviteCodeSheet::onClick()
{
    if (m_code)
        copyToClipboard(m_code);
}

void BookInviteCodeSheet::openGuide()
{
    GotoHandler::openGoto(this, ApiConfigs::getShareBookGuideUrl());
}

void BookInviteCodeSheet::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release that copies comes here too.
    event->accept();
}

// Only a left release inside the sheet copies; a press dragged out of it and released there goes
// to the base class. Without a code the click is accepted but copies nothing.
void BookInviteCodeSheet::mouseReleaseEvent(QMouseEvent* event)
{
    // Labels pass their clicks up to here; the help icon keeps its own.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onClick();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
