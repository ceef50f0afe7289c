/*
 * Builds the settings page of one book as named rows, a member list and an invite row inside a
 * refreshable scroll area. The state object holds the book and the members; its change signal
 * updates the hide switch and rebuilds the member rows. Taps on edit, migrate, clear, delete and
 * invite ask the state first and go on only when it agrees. The state is created before the rows,
 * which read the book from it, and the first member load waits until the event loop runs.
 * Callbacks that may fire after the page has gone hold it, or its state, through a QPointer.
 */
#include "ui/book/detail/book_detail_page.h"

#include "core/date_utils.h"
#include "core/responsive.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/book/book_submit_page.h"
#include "ui/book/clear/clear_book_page.h"
#include "ui/book/delete/delete_book_page.h"
#include "ui/book/detail/book_detail_state.h"
#include "ui/book/invite/book_invite_code_sheet.h"
#include "ui/book/member/book_member_item_widget.h"
#include "ui/book/migrate/migrate_book_page.h"
#include "ui/category/category_manage_page.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

QWidget* chevron()
{
    return new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true);
}

QWidget* valueText(const QString& text, const QString& name)
{
    auto* label = new PlainLabel(text);
    label->setObjectName(name);
    // HexArgb writes the alpha channel too; the shorter colour form would drop it and a
    // translucent hint colour would turn opaque.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                             .arg(ThemeHelper::currentTheme().hintColor.name(QColor::HexArgb)));
    return label;
}

/// An outlined circle holding a plus (the invite row) or a question mark
/// (the permissions link).
class CircleGlyph final : public QWidget
{
public:
    CircleGlyph(bool plus, int size, QColor color, QWidget* parent)
        : QWidget(parent), m_plus(plus), m_color(std::move(color))
    {
        setFixedSize(size, size);
        // Painting reads only the stored m_color, so a theme change has to replace that colour
        // before update() schedules the repaint.
        new ThemeChangeWatcher(this, [this] {
            m_color = followedColour(m_color, true);
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The stroke grows with the circle but never gets thinner than one pixel: size 48 gives 2,
        // while size 16 would give 0.67 and is raised to 1.
        const qreal line = std::max(1.0, width() / 24.0);
        p.setPen(QPen(m_color, line));
        // Half of a stroke falls outside its path, so the circle is inset by the line width to
        // keep the edge from being clipped. At size 48 the box is 44 wide.
        const QRectF box = QRectF(rect()).adjusted(line, line, -line, -line);
        p.drawEllipse(box);
        if (m_plus) {
            const QPointF c = box.center();
            // Each arm reaches 22% of the box from the centre: about 9.7 pixels in a box of 44, so
            // the plus spans a little under half of the circle.
            const qreal arm = box.width() * 0.22;
            p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
            return;
        }
        QFont f = font();
        // A pixel size ties the question mark to the circle rather than to the font settings: size
        // 16 leaves a box of 14, and 10.5 is cut to 10 pixels.
        f.setPixelSize(int(box.height() * 0.75));
        f.setBold(true);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
    }

private:
    bool m_plus;
    QColor m_color;
};

} // namespace

BookDetailPage::BookDetailPage(Key key, Book book, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("BookDetailPage"));
    // The page is the state's parent, so the two go together; callbacks that hold a QPointer to
    // either one see it become null.
    m_state = new BookDetailState(std::move(book), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        AppTheme::buildAppBar(S::title_book_detail(), {.closeIcon = KitIcon::Kind::Close, .onTap = [this] {
                                                           // The app bar is built before the scroll area, so
                                                           // this reads the member at the time of the tap and
                                                           // checks it instead of capturing a pointer that is
                                                           // still null here.
                                                           if (m_scroll)
                                                               m_scroll->verticalScrollBar()->setValue(0);
                                                       }}));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("bookDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 32);
    m_rows->setSpacing(0);
    // On a wide window the rows keep to a readable column: a value or a
    // switch stays beside its label.
    m_scroll->setWidget(new ReadableColumn(body));
    // The lambda below is a coroutine, and its captures live in the lambda object, not in the
    // coroutine's frame. `self` is read before the suspension only; code added after the co_await
    // would need its own local copy.
    QPointer<BookDetailPage> self(this);
    m_indicator = new ZVRefreshIndicator(m_scroll, [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->m_state->refresh();
    });
    m_indicator->setObjectName(QStringLiteral("bookDetailRefresh"));
    column->addWidget(m_indicator, 1);
    // The rows come before the connection because refreshMembers fills m_membersLayout, which
    // buildRows creates.
    buildRows();
    connect(m_state, &BookDetailState::changed, this, [this] {
        refreshSwitch();
        refreshMembers();
    });
}

void BookDetailPage::show(QWidget* context, const Book& book)
{
    // The builder keeps its own copy of the book, so it does not depend on the caller's reference
    // still being valid when it runs.
    openPage(context, [book] { return BasePage::create<BookDetailPage>(book); });
}

void BookDetailPage::openPage(QWidget* context, const std::function<QWidget*()>& build)
{
    if (!context)
        return;
    // The size tested is that of the whole window holding the context, so a narrow widget inside a
    // wide window still leads to a sheet.
    if (Responsive::isDesktop(context->window()->size())) {
        openSheet(context, [build](QWidget*) { return build(); });
        return;
    }
    gotoPage(context, build());
}

BasePage::EventHandlers BookDetailPage::initEventBus()
{
    return {{QStringLiteral("book.delete"), [this](const QVariant& data) {
                 // The event carries a list whose first entry is the book's id. Data that is no
                 // list converts to an empty one and is ignored, as is the id of another book.
                 const QVariantList ids = data.toList();
                 if (ids.isEmpty() || ids.first().toLongLong() != m_state->book().bookid)
                     return;
                 // Closed from the event loop: the sender may still be inside this page's code.
                 QPointer<BookDetailPage> self(this);
                 QTimer::singleShot(0, this, [self] {
                     if (self)
                         PageNavigator::maybePop(self);
                 });
             }}};
}

void BookDetailPage::initState()
{
    QPointer<BookDetailPage> self(this);
    // The first load goes through the indicator, whose callback runs the state's refresh, so
    // opening the page and refreshing it by hand take the same path.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_indicator->refresh();
    });
}

QAbstractScrollArea* BookDetailPage::primaryScrollArea() const
{
    return m_scroll;
}

// Runs once, from the constructor. The order of the add calls is the order on the screen, and the
// names given here are the ones row() looks up.
void BookDetailPage::buildRows()
{
    QWidget* body = m_rows->parentWidget();
    const Book& book = m_state->book();
    // Makes the row a direct child of the body, which row() depends on, since it does not search
    // any deeper.
    const auto add = [this, body](const QString& name, QWidget* row) {
        row->setParent(body);
        row->setObjectName(name);
        m_rows->addWidget(row);
    };
    // The local default book keeps its own name and cover: an edit would go
    // to the service and never show here.
    if (book.bookid != Book::kDefaultBookId)
        add(QStringLiteral("edit"), new OptionItem(S::str_edit(), chevron(), {.onTap = [this] { onEdit(); }}));
    add(QStringLiteral("category"),
        new OptionItem(S::category_manage(), chevron(), {.onTap = [this] { onCategory(); }}));
    // Decided once, while the page is built. For a user who does not own the book m_hideSwitch
    // stays null, so its users have to check it.
    if (m_state->canEditBook()) {
        // The switch's new position is ignored: the state flips the value the book holds. Once the
        // request has ended, the change signal sets the switch from the book again, which also
        // puts it back after a failure.
        m_hideSwitch = new ZVSwitchWidget(m_state->isHidden(), [this](bool) { onToggleVisible(); });
        m_hideSwitch->setObjectName(QStringLiteral("bookHideSwitch"));
        add(QStringLiteral("hide"), new OptionItem(S::book_hide_title(), m_hideSwitch,
                                                   {.subTitle = S::book_hide_tips_message(),
                                                    .onTap = [this] { onToggleVisible(); }}));
    }
    // A row without a tap handler; a book with no type name shows an empty value.
    add(QStringLiteral("type"),
        new OptionItem(S::str_book_type(),
                       valueText(book.typeName.value_or(QString()), QStringLiteral("bookTypeText"))));
    add(QStringLiteral("createTime"),
        new OptionItem(S::title_book_create_time(), valueText(time2DateTimeNoSecond(book.createtime),
                                                              QStringLiteral("bookCreateTimeText"))));
    m_rows->addSpacing(12);
    add(QStringLiteral("migrate"),
        new OptionItem(S::migrate_book_title(), chevron(), {.onTap = [this] { onMigrate(); }}));
    add(QStringLiteral("clear"),
        new OptionItem(S::book_clear_title(), chevron(), {.onTap = [this] { onClear(); }}));
    add(QStringLiteral("delete"),
        new OptionItem(S::title_book_delete(), chevron(), {.onTap = [this] { onDelete(); }}));

    // The member group's header: the title and the permissions link.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 20, 16, 8);
    auto* title = new PlainLabel(S::book_member_title(), header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The stretch gives the title the spare width, which keeps the permissions link at the right
    // edge.
    headerRow->addWidget(title, 1);
    auto* permission = new TapSurface(header);
    permission->setObjectName(QStringLiteral("permission"));
    auto* permissionRow = new QHBoxLayout(permission);
    permissionRow->setContentsMargins(0, 0, 0, 0);
    permissionRow->setSpacing(4);
    auto* link = new PlainLabel(S::book_member_permission(), permission);
    QFont small = link->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    link->setFont(small);
    // On a phone in English the two texts are wider together than the
    // page: the link wraps rather than pushing every row past the edge.
    link->setWordWrap(true);
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    link->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                            .arg(ThemeHelper::currentTheme().scheme.secondary.name(QColor::HexArgb)));
    permissionRow->addWidget(link);
    permissionRow->addWidget(
        new CircleGlyph(false, 16, ThemeHelper::currentTheme().scheme.secondary, permission));
    permission->setFill(QColor(Qt::transparent));
    permission->setOnTap([this] { showMemberPermissionSheet(); });
    headerRow->addWidget(permission);
    add(QStringLiteral("memberHeader"), header);

    // Starts empty and is filled when the state reports members. The box keeps their place between
    // the header and the invite row, so rows can come and go without touching the outer layout.
    m_membersBox = new QWidget;
    m_membersLayout = new QVBoxLayout(m_membersBox);
    m_membersLayout->setContentsMargins(0, 0, 0, 0);
    m_membersLayout->setSpacing(0);
    add(QStringLiteral("members"), m_membersBox);

    auto* invite = new TapSurface;
    auto* inviteRow = new QHBoxLayout(invite);
    inviteRow->setContentsMargins(16, 10, 16, 10);
    inviteRow->setSpacing(12);
    inviteRow->addWidget(new CircleGlyph(true, 48, ThemeHelper::currentTheme().hintColor, invite));
    inviteRow->addWidget(new PlainLabel(S::book_member_invite(), invite), 1);
    invite->setOnTap([this] { getInvitedCode(); });
    add(QStringLiteral("invite"), invite);
    // The scroll area stretches the body to the height of the view; this takes up the surplus so
    // that a short list of rows stays at the top.
    m_rows->addStretch(1);
}

QWidget* BookDetailPage::row(const QString& name) const
{
    // Answers null for a name that was not added, such as "hide" when the user does not own the
    // book.
    return m_rows->parentWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void BookDetailPage::refreshSwitch()
{
    if (m_hideSwitch)
        m_hideSwitch->setValue(m_state->isHidden());
}

// Replaces all the rows instead of comparing them, on each change signal and not just when members
// change. A successful hide emits the signal twice, at the start and at the end, so pointers to
// member rows must not be kept across changes.
void BookDetailPage::refreshMembers()
{
    for (BookMemberItemWidget* row : std::as_const(m_memberRows)) {
        // A rebuild may run inside a tap on one of the rows.
        row->hide();
        // The old row stays in the layout until the event loop deletes it; having been hidden, it
        // takes no space beside the new rows meanwhile.
        row->deleteLater();
    }
    // Emptied at once, so that memberRows() does not hand out rows that are waiting for deletion.
    m_memberRows.clear();
    QPointer<BookDetailPage> self(this);
    for (const BookMember& member : m_state->members()) {
        auto* row = new BookMemberItemWidget(
            m_state->book(), member,
            [self](const QString& id) {
                if (self)
                    self->startQuitBook(id);
            },
            m_membersBox);
        m_membersLayout->addWidget(row);
        m_memberRows << row;
    }
}

void BookDetailPage::onEdit()
{
    if (!m_state->mayEdit())
        return;
    // The editor's callback needs the state alone, which is destroyed with this page; an edit
    // saved after that is dropped here.
    QPointer<BookDetailState> state(m_state);
    BookSubmitPage::show(this, m_state->book(), [state](const Book& saved) {
        if (state)
            state->takeEdited(saved);
    });
}

void BookDetailPage::onCategory()
{
    // m_state->book() returns a reference into the state, so the builder is given a copy.
    const Book book = m_state->book();
    openPage(this,
             [book] { return BasePage::create<CategoryManagePage>(book, CategoryManagePage::kSpendTab); });
}

void BookDetailPage::onToggleVisible()
{
    // The answer is not used here: the outcome reaches the switch through the state's change
    // signal.
    startTask(m_state->toggleVisible());
}

void BookDetailPage::onMigrate()
{
    // A refusal has already shown its toast inside the test, so there is nothing left to tell the
    // user here.
    if (!m_state->mayMigrate())
        return;
    const Book book = m_state->book();
    openPage(this, [book] { return BasePage::create<MigrateBookPage>(book); });
}

void BookDetailPage::onClear()
{
    if (!m_state->mayClear())
        return;
    const Book book = m_state->book();
    openPage(this, [book] { return BasePage::create<ClearBookPage>(book); });
}

void BookDetailPage::onDelete()
{
    if (!m_state->mayDelete())
        return;
    const Book book = m_state->book();
    // This page stays open beneath the delete page; closing it is left to the "book.delete"
    // handler.
    openPage(this, [book] { return BasePage::create<DeleteBookPage>(book); });
}

void BookDetailPage::showMemberPermissionSheet()
{
    const QList<TileItem> items{
        {S::book_member_role_owner(), S::book_member_permission_owner(),
         ServerHostConfig::getResUrl(QStringLiteral("ic_book_owner.svg"))},
        {S::book_member_role_member(), S::book_member_permission_member(),
         ServerHostConfig::getResUrl(QStringLiteral("ic_book_member2.svg"))},
        {S::common_please_notice(), S::book_member_permission_more(),
         ServerHostConfig::getResUrl(QStringLiteral("ic_book_permission_notice.svg"))},
    };
    openSheet(this, [items](QWidget*) {
        BaseTipsListSheet::Params params;
        params.title = S::book_member_permission();
        auto* sheet = new TileTipsListSheet(std::move(params), items);
        sheet->setObjectName(QStringLiteral("bookPermissionSheet"));
        return sheet;
    });
}

void BookDetailPage::getInvitedCode()
{
    if (!m_state->mayInvite())
        return;
    BookInviteCodeSheet::show(this, m_state->book().bookid);
}

// Without a question the tap does nothing, and no toast appears. The question's text is the only
// difference between removing a member and leaving: both run doQuitBook, where the state picks the
// branch by ownership.
void BookDetailPage::startQuitBook(const QString& memberId)
{
    const std::optional<QString> question = m_state->quitQuestion(memberId);
    if (!question)
        return;
    QPointer<BookDetailPage> self(this);
    openDialogReact(this, S::common_tips(), *question,
                    {.confirmCallback =
                         [self, memberId] {
                             if (self)
                                 startTask(self->doQuitBook(memberId));
                         },
                     .themeColor = ThemeHelper::currentTheme().scheme.error});
}

// Takes the id by value because a reference parameter could dangle while the coroutine is
// suspended.
QCoro::Task<void> BookDetailPage::doQuitBook(QString memberId)
{
    // Leaving the book can close this page during the wait, and the dialog may go as well. After
    // the co_await only this local pointer is used, no member of the page; the dialog closes
    // whether the request succeeded or not.
    QPointer<LoadingDialog> loading(showLoadingDialog(this));
    co_await m_state->doQuitBook(memberId);
    if (loading && !loading->isClosed())
        loading->close();
}

} // namespace zv
