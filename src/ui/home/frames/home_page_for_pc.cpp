#include "ui/home/frames/home_page_for_pc.h"

#include "core/event_bus.h"
#include "core/kv.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "net/offline_notice.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/book_entry_for_pc.h"
#include "ui/home/frames/home_page_data_loader.h"
#include "ui/home/frames/main_dash_board_page.h"
#include "ui/home/home_month.h"
#include "ui/home/mainbilllist/main_bill_list_for_pc.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/scroll_bar_image.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator_adaptive.h"
#include "ui/account/login_tips_widget.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace zv {

namespace {

QCoro::Task<void> syncThenTell(bool now)
{
    // Asked for (the refresh button, a sign-in): it runs now, or right after
    // the run that goes on, which may have passed a bill saved meanwhile.
    // The gap between runs is only for the ones nobody asked for.
    if (now)
        co_await DataSyncerV2::instance().startSyncNow();
    else
        co_await DataSyncerV2::instance().startSync();
    // A run refused (one ran a moment ago) sent nothing: a service found
    // unreachable is told all the same when the user asked.
    OfflineNotice::tellIfOffline();
}

/// The compact search box of the app bar; a click opens the search page.
class SearchBox final : public QWidget
{
public:
    explicit SearchBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("HomeSearchBox"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(32);
        setMinimumWidth(120);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 40, 0);
        row->setSpacing(6);
        auto* icon = new QLabel(this);
        auto* text = new QLabel(S::common_search(), this);
        row->addWidget(icon);
        row->addWidget(text);
        row->addStretch(1);
        const auto paintHint = [this, icon, text] {
            const QColor hint = ThemeHelper::currentTheme().hintColor;
            icon->setPixmap(KitIcon::pixmap(KitIcon::Kind::Search, hint, 16, devicePixelRatioF()));
            QPalette palette = text->palette();
            palette.setColor(QPalette::WindowText, hint);
            text->setPalette(palette);
        };
        paintHint();
        new ThemeChangeWatcher(this, paintHint);
        setAccessibleName(S::common_search());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window).darker(104));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            NamedPages::open(this, PageNames::kSearch);
    }
};

bool isLogin()
{
    return AccountManager::instance().isLogin();
}

} // namespace

HomePageForPC::SyncHooks& HomePageForPC::syncHooks()
{
    static SyncHooks hooks;
    return hooks;
}

HomePageForPC::HomePageForPC(QWidget* parent) : QWidget(parent), m_state(HomeState::instance())
{
    setObjectName(QStringLiteral("HomePageForPC"));
    // The window decides the width: a narrow window gets another layout, not a wider window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_state.watchHomeData(this);
    connect(&m_state, &HomeState::homeDataChanged, this, &HomePageForPC::updateNewBill);
    connect(&m_state, &HomeState::homeMonthChanged, this, [this] { autoRefresh(); });

    EventBus& bus = EventBus::eventBus();
    const auto on = [this, &bus](const QString& name, std::function<void()> handler) {
        bus.addListener(
            name, [handler = std::move(handler)](const QVariant&) { handler(); }, this);
    };
    on(QStringLiteral("account.refresh"), [this] { rebuild(); });
    on(QStringLiteral("account.change"), [this] {
        rebuild();
        autoRefresh(true);
    });
    for (const char* name :
         {"bill.edit", "bill.delete", "category.delete", "category.update", "bill.main_refresh_local"})
        on(QString::fromLatin1(name), [this] { autoRefresh(); });
    bus.addListener(
        QStringLiteral("bill.add"),
        [this](const QVariant& bill) {
            if (bill.metaType() == QMetaType::fromType<Bill>())
                afterSave(bill.value<Bill>());
            else
                autoRefresh();
        },
        this);
    // A push that only marked bills synchronised changes no figure: the
    // listed bills take the mark in place, nothing is read or built again.
    bus.addListener(
        QStringLiteral("bill.on_sync_success"),
        [this](const QVariant& args) {
            const QVariant marks = args.toList().value(1);
            if (marks.metaType() == QMetaType::fromType<QList<qint64>>()) {
                const QList<qint64> ids = marks.value<QList<qint64>>();
                m_state.markHomeBillsSynced(ids);
                HomePageDataLoader::followMarks(m_state, ids);
            } else
                autoRefresh();
        },
        this);
    // The budget card's spending is read from the device's bills: it follows
    // each saved bill at once, not the later push (offline there is none).
    for (const char* name : {"bill.add", "bill.edit", "bill.delete"})
        on(QString::fromLatin1(name), [this] { m_state.bumpHomeBudgetRefresh(); });
    // A new home month reloads through the month listener.
    for (const char* name : {"book.switch", "book.rangechanged"})
        on(QString::fromLatin1(name), [this] { resetMonth(m_state); });

    rebuild();
    new WindowSizeWatcher(this, [this] { followWindow(); });
}

HomePageForPC::~HomePageForPC()
{
    EventBus::eventBus().removeOwner(this);
    // The lists below still read the data; whichever leaves last makes the
    // state tell its listeners, and this frame is gone by then.
    disconnect(&m_state, nullptr, this, nullptr);
    m_state.unwatchHomeData(this);
}

void HomePageForPC::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_drawn)
        return;
    m_drawn = true;
    // The first load waits for the first frame: a frame that is built and
    // never drawn (a window passing through the desktop width) reads nothing.
    QTimer::singleShot(0, this, [this] { autoRefresh(std::exchange(m_pendingForce, false)); });
}

void HomePageForPC::autoRefresh(bool forceSync)
{
    if (!m_drawn) {
        m_pendingForce = m_pendingForce || forceSync;
        return;
    }
    ++m_loads;
    HomePageDataLoader::loadData(m_state, m_state.homeMonth());
    syncIfDue(forceSync);
}

void HomePageForPC::afterSave(const Bill& bill)
{
    if (!m_drawn) {
        autoRefresh();
        return;
    }
    ++m_loads;
    HomePageDataLoader::loadAfterSave(m_state, m_state.homeMonth(), bill);
    syncIfDue(false);
}

void HomePageForPC::syncIfDue(bool forceSync)
{
    const SyncHooks& hooks = syncHooks();
    const bool due =
        forceSync || (hooks.needAutoRefreshByTime ? hooks.needAutoRefreshByTime()
                                                  : DataSyncerV2::instance().needAutoRefreshByTime());
    if (!due)
        return;
    // Unasked, the syncer keeps its own gap between runs and refuses while
    // one runs or nobody is signed in; a refused run sends nothing back.
    if (hooks.startSync)
        hooks.startSync();
    else
        startTask(syncThenTell(forceSync));
}

void HomePageForPC::rebuild()
{
    ++m_builds;
    if (m_content) {
        // The control that caused the rebuild may still be handling its press.
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_refresh = nullptr;
    m_body = nullptr;
    m_tips = nullptr;
    m_dashboard = nullptr;
    m_list = nullptr;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params params;
    // The actions and the book entry are made inside the bar, so that no
    // finished tree moves into it.
    params.makeActions = [this](QWidget* bar) {
        QList<QWidget*> actions;
        m_search = buildSearchBox(bar);
        actions << m_search;
        if (isLogin()) {
            m_refresh = new ZVRefreshAppBarButton([this] { autoRefresh(true); }, bar);
            actions << m_refresh;
        }
        m_stat = buildSimpleBarAction(
            bar,
            [this] {
                NamedPages::open(this, PageNames::kBillStat,
                                 {{QStringLiteral("filter"), QVariant::fromValue(m_state.homeMonth())}});
            },
            BarActionOptions{.iconAsset = QStringLiteral("assets/icons/ic_appbar_stat.png"),
                             .tooltips = S::statistics_title()});
        actions << m_stat;
        auto* add = new QPushButton(S::add_new_bill(), bar);
        add->setObjectName(QStringLiteral("HomeNewBillButton"));
        add->setCursor(Qt::PointingHandCursor);
        add->setIcon(KitIcon::icon(KitIcon::Kind::Add, Qt::white, 20));
        add->setIconSize(QSize(20, 20));
        const QColor accent = ThemeHelper::currentTheme().scheme.secondary;
        add->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold;"
                           " border: none; border-radius: 6px; padding: 6px 14px; margin-right: 12px; }")
                .arg(accent.name()));
        add->setAccessibleName(S::add_new_bill());
        connect(add, &QPushButton::clicked, this, &HomePageForPC::onNewBill);
        m_newBill = add;
        actions << add;
        return actions;
    };
    params.makeTitle = [](QWidget* bar) { return new BookEntryForPC(bar); };
    params.autoLeading = false;
    params.withDivider = true;
    params.centerTitle = false;
    params.onTap = [this] {
        if (auto* list = qobject_cast<MainBillListForPC*>(m_list))
            list->scrollToTop();
    };
    m_bar = new ZVAppBar(std::move(params), m_content);
    column->addWidget(m_bar);

    if (!isLogin()) {
        m_tips = new LoginTipsWidget(m_content);
        column->addWidget(m_tips, 1);
    } else {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 0, 0, 0);
        row->setSpacing(0);
        m_body = row;
        auto* scroll = new QScrollArea(m_content);
        scroll->setObjectName(QStringLiteral("HomeDashboardScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The frame is drawn again whole when a page over it closes.
        ScrollBarImage::keepBars(scroll);
        // Made inside the scroll area's viewport, which the scroll area then
        // keeps as its parent: the built dashboards are not moved.
        m_dashboard = new MainDashBoardPage(scroll->viewport());
        scroll->setWidget(ZVRefreshIndicatorAdaptive::wrap(m_dashboard));
        row->addWidget(scroll, 5);
        m_list = new MainBillListForPC(m_content);
        row->addWidget(m_list, 3);
        column->addLayout(row, 1);
    }
    layout()->addWidget(m_content);
    followWindow();
    // A hidden frame shows its content with itself; showing it here would
    // polish and lay it out before the frame has its size.
    if (isVisible())
        m_content->show();
    updateNewBill();
}

bool HomePageForPC::isNarrow() const
{
    return !Responsive::isDesktop(QSizeF(window()->size()));
}

void HomePageForPC::followWindow()
{
    // A landscape tablet window shows this frame beside the rail in little
    // more than half the desktop's width: the bill list takes half of it, so
    // that its amounts and accounts fit, and "Add a new bill" keeps only its
    // "+", with its words as the tooltip.
    const bool narrow = isNarrow();
    if (m_body && m_body->count() == 2) {
        m_body->setStretch(0, narrow ? 1 : 5);
        m_body->setStretch(1, narrow ? 1 : 3);
    }
    if (m_newBill) {
        m_newBill->setText(narrow ? QString() : S::add_new_bill());
        m_newBill->setToolTip(narrow ? S::add_new_bill() : QString());
    }
}

QWidget* HomePageForPC::buildSearchBox(QWidget* parent)
{
    return new SearchBox(parent);
}

void HomePageForPC::updateNewBill()
{
    if (!m_newBill)
        return;
    const auto data = m_state.homeData();
    m_newBill->setVisible(isLogin() || (data && !data->isEmpty()));
}

void HomePageForPC::onNewBill()
{
    if (KV::getSysInt(QString::fromLatin1(kAddTipKey)) == 1) {
        SubmitBillPage::open(this);
        return;
    }
    DialogReactOptions options;
    options.barrierDismissible = false;
    options.withCancel = false;
    options.confirmText = S::common_i_see();
    // The tip stands before the editor the tap asked for, not in its place.
    options.confirmCallback = [self = QPointer<HomePageForPC>(this)] {
        if (self)
            SubmitBillPage::open(self);
    };
    openDialogReact(this, S::common_tips(),
                    S::pc_home_add_new_date_tips() + QStringLiteral("\n\n") + S::pc_home_add_new_date_tips2(),
                    std::move(options));
    markAddTipSeen();
}

void HomePageForPC::markAddTipSeen()
{
    KV::saveSysInt(QString::fromLatin1(kAddTipKey), 1);
}

} // namespace zv
