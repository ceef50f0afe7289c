/*
 * Loads the account's login records and shows them as rows that can be deleted. initState() starts
 * load(), whose reply passes through showRecords() into m_records; rebuild() then makes the scroll
 * content anew from that list, where an unset value means the spinner. A tap on Delete leads to
 * askDelete(), and its confirmation to doDelete(), which removes the record on the server first
 * and from the list only on success. Both requests are coroutines that may resume after the page
 * is gone, so they check a QPointer before touching it.
 */
#include "ui/profile/login_record_manage_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/catcher/start_task.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/profile/login_record_item_widget.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSidePadding = 16;
constexpr int kRowGap = 12;

} // namespace

LoginRecordManagePage::LoginRecordManagePage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("LoginRecordManagePage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    setPalette(palette);
    // Only a height: as a dialog on a tablet the page gets 40 % of the
    // window's width (328 at 820), and a minimum width above that cut the
    // help button and the row chips at the dialog's right edge.
    setMinimumHeight(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* help = buildSimpleBarAction(
        this, [this] { showTips(); },
        {.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg"), .tooltips = S::common_shuoming()});
    help->setObjectName(QStringLiteral("loginRecordHelp"));
    layout->addWidget(new ZVAppBar(
        {.title = S::login_record_manage(), .actions = {help}, .withDivider = true, .tapScrollToTop = true},
        this));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    // No records are set yet, so this first call puts the spinner in place.
    rebuild();
}

void LoginRecordManagePage::start(QWidget* context)
{
    if (!context)
        return;
    // The size of the whole window decides, not that of the widget passed in, which may be only a
    // small part of it.
    const QSizeF window = context->window()->size();
    if (Responsive::isTablet(window) || Responsive::isDesktop(window)) {
        openSheet(context, [](QWidget*) { return BasePage::create<LoginRecordManagePage>(); },
                  {.showAsDialog = true});
        return;
    }
    gotoPage(context, BasePage::create<LoginRecordManagePage>());
}

void LoginRecordManagePage::initState()
{
    startTask(load());
}

QAbstractScrollArea* LoginRecordManagePage::primaryScrollArea() const
{
    return m_scroll;
}

QCoro::Task<void> LoginRecordManagePage::load()
{
    // Lives in the coroutine's frame and turns null when the page is destroyed during the wait;
    // `this` alone would dangle.
    QPointer<LoginRecordManagePage> self(this);
    const APIResult result = co_await AccountAPI().getLoginRecords(AccountManager::instance().userId());
    if (!self || !result.isSuccess())
        co_return;
    // A reply without data becomes an empty list rather than an unset one, so rebuild() leaves the
    // spinner state.
    showRecords(result.data.isValid() ? result.dataAs<QList<LoginRecord>>() : QList<LoginRecord>());
}

void LoginRecordManagePage::showRecords(const QList<LoginRecord>& records)
{
    m_records = records;
    rebuild();
}

void LoginRecordManagePage::rebuild()
{
    // The rows are children of the old body and die with it, so the pointers are dropped before
    // that body is released.
    m_rows.clear();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    if (!m_records) {
        column->addStretch();
        auto* spinner = new ActivityIndicator(20, QColor(), body);
        spinner->setObjectName(QStringLiteral("loginRecordLoading"));
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch();
    } else {
        column->setContentsMargins(kSidePadding, kRowGap, kSidePadding, kRowGap);
        column->setSpacing(kRowGap);
        for (int i = 0; i < m_records->size(); ++i) {
            // The captured index stays right because each change to m_records is followed by a
            // rebuild, which makes new rows with new indices.
            auto* row = new LoginRecordItemWidget(
                m_records->at(i), [this, i] { askDelete(i); }, body);
            m_rows.append(row);
            column->addWidget(row);
        }
        column->addStretch();
    }
    // The old body goes later: a rebuild may run inside a tap on one of its rows.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    // On a wide window the devices keep to a readable column.
    auto* holder = new ReadableColumn(body);
    // setWidget() would delete a widget that is still set on the spot, which is why the old one is
    // taken out first and deleted later.
    m_scroll->setWidget(holder);
    // Has to come after setWidget(), which turns the fill on; with it off, the page's own
    // background shows between the rows.
    holder->setAutoFillBackground(false);
}

void LoginRecordManagePage::showTips()
{
    const QList<TileItem> items{
        {S::login_record_tips_delete(), S::login_record_tips_delete_hint(), std::nullopt},
        {S::login_record_tips_reset(), S::login_record_tips_reset_hint(), std::nullopt},
        {S::login_record_tips_repeat(), S::login_record_tips_repeat_hint(), std::nullopt},
    };
    // The items are captured by copy, so the builder does not depend on this function's locals.
    openSheet(this, [items](QWidget*) {
        BaseTipsListSheet::Params params;
        params.title = S::common_shuoming();
        auto* sheet = new TileTipsListSheet(std::move(params), items);
        sheet->setObjectName(QStringLiteral("loginRecordTips"));
        return sheet;
    });
}

void LoginRecordManagePage::askDelete(int index)
{
    // Turns away a call made before the records have arrived as well as an index outside the list.
    if (!m_records || index < 0 || index >= m_records->size())
        return;
    // A copy, because the list can change while the dialog is open. If the question was about
    // index 2 and record 0 is removed meanwhile, that record has moved to index 1.
    const LoginRecord record = m_records->at(index);
    openDialogReact(this, S::common_delete(), S::login_record_delete_confirm_msg(),
                    {.confirmCallback =
                         [self = QPointer<LoginRecordManagePage>(this), record] {
                             if (self)
                                 startTask(self->doDelete(record));
                         },
                     .themeColor = ThemeHelper::currentTheme().scheme.error});
}

// The record is taken by value so that the coroutine owns it across the wait; the confirm callback
// that holds the original may be gone by then.
QCoro::Task<void> LoginRecordManagePage::doDelete(LoginRecord record)
{
    QPointer<LoginRecordManagePage> self(this);
    QPointer<LoadingDialog> loading = showLoadingDialog(this, {}, false);
    const APIResult result = co_await AccountAPI().removeLoginRecord(
        AccountManager::instance().userId(), record.id.value_or(0), record.deviceid.value_or(QString()));
    // Closed ahead of the checks below, so the loading dialog also goes away after a failed
    // request or when the page no longer exists.
    if (loading)
        loading->close();
    if (!self || !result.isSuccess() || !m_records)
        co_return;
    // By id rather than position: another deletion may have moved the rows meanwhile.
    for (qsizetype i = 0; i < m_records->size(); ++i) {
        if (m_records->at(i).id == record.id) {
            m_records->removeAt(i);
            // Removing an entry shifts the ones after it, so the loop ends at the first match
            // instead of going on with stale positions.
            break;
        }
    }
    rebuild();
}

} // namespace zv
