#include "ui/baoxiao/baoxiao_manage_page.h"

#include "core/core_hooks.h"
#include "core/responsive.h"
#include "core/decimal.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_month.h"
#include "model/filter/book_filter.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/baoxiao/baoxiao_action_panel.h"
#include "ui/baoxiao/baoxiao_currency_check.h"
#include "ui/baoxiao/baoxiao_list_delegate.h"
#include "ui/baoxiao/baoxiao_list_model.h"
#include "ui/baoxiao/baoxiao_upgrade_widget.h"
#include "ui/baoxiao/bx_manage_page_before_upgrade.h"
#include "ui/baoxiao/bx_presenter_impl.h"
#include "ui/baoxiao/select_bill_notifier.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/bottom_panel_wrapper.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

const QList<BXFilterType> kFilters{BXFilterType::not_, BXFilterType::onlyHas, BXFilterType::all};

QString filterText(BXFilterType type)
{
    switch (type) {
    case BXFilterType::not_:
        return S::baoxiao_not_short();
    case BXFilterType::onlyHas:
        return S::baoxiao_ed_short();
    case BXFilterType::all:
        return S::all();
    }
    return QString();
}

QString emptyText(BXFilterType type)
{
    switch (type) {
    case BXFilterType::not_:
        return S::common_no_baoxiao_not_bills();
    case BXFilterType::onlyHas:
        return S::common_no_baoxiaoed_bills();
    case BXFilterType::all:
        return S::common_no_baoxiao_bills();
    }
    return QString();
}

int monthKey(qint64 time)
{
    const QDate d = QDateTime::fromSecsSinceEpoch(time).date();
    return d.year() * 100 + d.month();
}

/// The three segments of the title bar, a pill with the chosen one filled.
class FilterSegments final : public QWidget
{
public:
    FilterSegments(QList<QAbstractButton*>& buttons, std::function<void(BXFilterType)> onChoose, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("bx_filter"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        auto* group = new QButtonGroup(this);
        for (BXFilterType type : kFilters) {
            auto* button = new QToolButton(this);
            button->setText(filterText(type));
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setObjectName(QStringLiteral("bx_filter_%1").arg(int(type)));
            group->addButton(button);
            layout->addWidget(button);
            buttons.append(button);
            connect(button, &QToolButton::clicked, this, [onChoose, type] { onChoose(type); });
        }
        restyle();
        // The chosen segment's colours are no background or text of the
        // theme that a change would carry over by itself.
        new ThemeChangeWatcher(this, [this] { restyle(); });
    }

    void restyle()
    {
        const ThemeData& theme = ThemeHelper::currentTheme();
        setStyleSheet(QStringLiteral("#bx_filter{background:%1;border-radius:8px;}"
                                     "QToolButton{border:none;border-radius:6px;padding:4px 10px;color:%2;}"
                                     "QToolButton:checked{background:%3;color:%4;}")
                          .arg(theme.dividerColor.name(), theme.scheme.onSurface.name(),
                               theme.scheme.secondary.name(), theme.scheme.onSecondary.name()));
        setAttribute(Qt::WA_StyledBackground, true);
    }
};

} // namespace

void BxManagePage::registerPages()
{
    NamedPages::setBuilder(PageNames::kBxManage, [](const QVariantMap&) { return BasePage::create<BxManagePage>(); });
}

BxManagePage::BxManagePage(Key key, QWidget* parent)
    : BasePage(key, parent), m_selection(std::make_shared<SelectBillNotifier>()),
      m_presenter(std::make_shared<BxPresenterImpl>())
{
    setObjectName(QStringLiteral("BxManagePage"));
    m_upgraded = KV::getUserBool(BaoxiaoUpgradeWidget::kUpgradedKey, false);
    m_books = new BookFilter(BookManager::instance().currentBook(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    // The window decides the width: a narrow pane squeezes the title and the search hint.
    m_stack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_stack);
    connect(m_selection.get(), &SelectBillNotifier::changed, this, [this] {
        if (m_model)
            m_model->selectionChanged();
        toggleBottomPanel();
    });
    showView();
}

BxManagePage::~BxManagePage()
{
    // The panel's forms hold the selection too; they go with the page.
    if (m_slide)
        m_slide->stop();
}

void BxManagePage::setPresenter(std::shared_ptr<IBxPresenter> presenter)
{
    m_presenter = std::move(presenter);
}

BasePage::EventHandlers BxManagePage::initEventBus()
{
    const auto reload = [this](const QVariant&) {
        if (m_upgraded)
            startTask(refresh());
    };
    return {{QStringLiteral("bill.baoxiao_change"), reload},
            {QStringLiteral("bill.on_sync_success"), reload},
            {QStringLiteral("bill.delete"), reload}};
}

void BxManagePage::initState()
{
    QPointer<BxManagePage> self(this);
    // After the first frame, as the list's first load.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_upgraded)
                startTask(self->refresh());
        },
        Qt::QueuedConnection);
}

void BxManagePage::showView()
{
    if (!m_upgraded) {
        if (!m_before) {
            QPointer<BxManagePage> self(this);
            m_before = new BxManagePageBeforeUpgrade(
                [self](bool upgraded) {
                    if (self)
                        self->onUpgraded(upgraded);
                },
                m_stack);
            m_stack->addWidget(m_before);
        }
        m_stack->setCurrentWidget(m_before);
        return;
    }
    if (!m_main) {
        m_main = buildMain();
        m_stack->addWidget(m_main);
    }
    m_stack->setCurrentWidget(m_main);
}

void BxManagePage::placeFilterSegments()
{
    if (!m_segments || !m_segmentsRow || !m_titleRow)
        return;
    const bool phone = window()->width() < Responsive::kTabletMinWidth;
    if (phone == !m_segmentsRow->isHidden())
        return;
    if (phone) {
        m_titleRow->removeWidget(m_segments);
        m_segmentsRow->layout()->addWidget(m_segments);
        m_segmentsRow->layout()->setAlignment(m_segments, Qt::AlignCenter);
    } else {
        m_segmentsRow->layout()->removeWidget(m_segments);
        m_segments->setParent(m_titleRow->parentWidget());
        m_titleRow->insertWidget(1, m_segments, 0, Qt::AlignCenter);
    }
    m_segments->show();
    m_segmentsRow->setVisible(phone);
}

void BxManagePage::onUpgraded(bool upgraded)
{
    if (!upgraded || m_upgraded)
        return;
    m_upgraded = true;
    showView();
    // The list loads at once rather than waiting for the synchronisation's end.
    startTask(refresh());
}

QWidget* BxManagePage::buildMain()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* main = new QWidget(m_stack);
    main->setObjectName(QStringLiteral("bx_main"));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QPointer<BxManagePage> self(this);
    auto* titleBox = new QWidget;
    auto* titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(12);
    auto* title = new ElidedLabel(S::baoxiao_title(), titleBox);
    title->setObjectName(QStringLiteral("bx_title"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    m_segments = new FilterSegments(
        m_filterButtons,
        [self](BXFilterType type) {
            if (self)
                self->onFilterTypeChanged(type);
        },
        titleBox);
    m_titleRow = titleRow;
    titleRow->addWidget(m_segments, 0, Qt::AlignCenter);
    titleRow->addStretch(1);
    filterButton(m_filter)->setChecked(true);
    QAbstractButton* bookAction = buildSimpleBarAction(
        nullptr,
        [self] {
            if (self)
                self->chooseBook();
        },
        {.icon = KitIcon::Kind::Filter, .tooltips = S::title_choose_book()});
    bookAction->setObjectName(QStringLiteral("bx_book_filter"));
    m_bar = new ZVAppBar({.titleWidget = titleBox, .actions = {bookAction}, .tapScrollToTop = true}, main);
    layout->addWidget(m_bar);
    // On a phone the title and the three choices do not share one bar: the
    // choices take a row of their own under it.
    m_segmentsRow = new QWidget(main);
    m_segmentsRow->setObjectName(QStringLiteral("bx_filter_row"));
    m_segmentsRow->setAutoFillBackground(true);
    QPalette rowPalette = m_segmentsRow->palette();
    rowPalette.setColor(QPalette::Window, theme.appBarBackground);
    m_segmentsRow->setPalette(rowPalette);
    auto* segmentsRowLayout = new QHBoxLayout(m_segmentsRow);
    segmentsRowLayout->setContentsMargins(12, 0, 12, 8);
    m_segmentsRow->hide();
    layout->addWidget(m_segmentsRow);
    new WindowSizeWatcher(main, [self] {
        if (self)
            self->placeFilterSegments();
    });

    m_body = new QWidget(main);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    SearchWidgetInList::Options searchOptions;
    searchOptions.hintText = S::bill_search_hint();
    m_search = new SearchWidgetInList(
        [self](const QString& text) {
            if (self)
                self->onKeyword(text);
        },
        searchOptions, m_body);
    m_search->setObjectName(QStringLiteral("bx_search"));
    // On a wide window the search field and the list keep to a readable
    // column: a bill's amount stays beside its name.
    bodyLayout->addWidget(new ReadableColumn(m_search, ReadableColumn::kWidth, m_body));

    m_view = new QListView(m_body);
    m_view->setObjectName(QStringLiteral("bx_list"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setUniformItemSizes(false);
    m_view->setMouseTracking(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, theme.scaffoldBackground);
    m_view->setPalette(palette);
    m_model = new BaoxiaoListModel(m_selection, this);
    m_view->setModel(m_model);
    BaoxiaoListDelegate::Callbacks callbacks;
    callbacks.onMonthCheck = [self](const BaoxiaoMonthHeader& h) {
        if (self)
            self->toggleGroupSelect(h);
    };
    callbacks.onMonthTap = [self](const BaoxiaoMonthHeader& h) {
        if (self)
            self->toggleGroupCollapse(h);
    };
    callbacks.onBillCheck = [self](const Bill& bill) {
        if (self && self->checkCanSelect(bill))
            self->toggleBillSelect(bill);
    };
    callbacks.onBillTap = [self](const Bill& bill) {
        if (self)
            BillItemActions::onTap(self, bill);
    };
    m_view->setItemDelegate(new BaoxiaoListDelegate(m_model, std::move(callbacks), m_view));
    // Scrolling takes the keyboard away from the search field.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [self] {
        if (self && self->focusWidget() && self->m_search && self->m_search->isAncestorOf(self->focusWidget()))
            self->focusWidget()->clearFocus();
    });
    ReadableColumn::centreViewport(m_view);
    bodyLayout->addWidget(m_view, 1);

    m_loading = new ActivityIndicator(20, theme.hintColor, m_body);
    m_loading->setObjectName(QStringLiteral("bx_loading"));
    m_panel = new BaoxiaoActionPanel(
        m_selection,
        [self] {
            if (self)
                startTask(self->onCancel());
        },
        nullptr);
    m_panelFrame = new BottomPanelWrapper(m_panel, m_body);
    m_panelFrame->setObjectName(QStringLiteral("bx_panel"));
    m_panelFrame->hide();
    m_slide = new QPropertyAnimation(m_panelFrame, "pos", this);
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (!m_panelShown)
            m_panelFrame->hide();
    });
    layout->addWidget(m_body, 1);
    updateEmpty();
    return main;
}

QWidget* BxManagePage::panelFrame() const
{
    return m_panelFrame;
}

QAbstractButton* BxManagePage::filterButton(BXFilterType type) const
{
    const qsizetype i = kFilters.indexOf(type);
    return i >= 0 && i < m_filterButtons.size() ? m_filterButtons.at(i) : nullptr;
}

QAbstractScrollArea* BxManagePage::primaryScrollArea() const
{
    return m_view;
}

QCoro::Task<void> BxManagePage::refresh()
{
    if (!m_upgraded)
        co_return;
    const quint64 load = ++m_lastLoad;
    QPointer<BxManagePage> self(this);
    // The filters are copied: the answer belongs to the filters it was asked with.
    BookFilter books(std::nullopt);
    books.copy(*m_books, false);
    const std::optional<KeywordFilter> keyword = m_keyword;
    const std::shared_ptr<IBxPresenter> presenter = m_presenter;
    QList<Bill> bills = co_await presenter->refresh(m_filter, books, keyword ? &*keyword : nullptr);
    if (!self || load != m_lastLoad)
        co_return;
    onGetList(std::move(bills));
}

void BxManagePage::onGetList(QList<Bill> bills)
{
    ++m_loads;
    if (!m_list) {
        m_list = std::make_unique<RangeBillListMonth>();
        m_list->setCollapseParam();
    }
    // Every load opens the newest month only.
    m_list->resetGroupCollapsed();
    m_list->refresh(std::move(bills));
    rebuildRows();
}

void BxManagePage::rebuildRows()
{
    if (!m_model || !m_list)
        return;
    QHash<int, BaoxiaoListModel::MonthFacts> facts;
    for (const std::shared_ptr<Bill>& bill : m_list->bills) {
        BaoxiaoListModel::MonthFacts& f = facts[monthKey(bill->time)];
        f.count += 1;
        f.total = Decimal::add(f.total, bill->getBillTotalMoney());
    }
    const RangeBillListMonth* list = m_list.get();
    m_model->setRows(
        m_list->rows, m_filter, [list](const AbsBillGroup& group) { return list->isGroupCollapsed(group); },
        m_selectedMonths, facts);
    updateEmpty();
}

void BxManagePage::updateEmpty()
{
    if (!m_body)
        return;
    delete m_empty;
    m_empty = nullptr;
    m_loading->setVisible(!m_list);
    if (m_list && m_list->bills.isEmpty()) {
        m_empty = new EmptyListHintWidget({.title = emptyText(m_filter)}, m_body);
        m_empty->setObjectName(QStringLiteral("bx_empty"));
        m_empty->show();
        m_empty->installEventFilter(this);
    }
    placePanel(false);
}

void BxManagePage::onFilterTypeChanged(BXFilterType type)
{
    if (type == m_filter)
        return;
    m_selectedMonths.clear();
    m_filter = type;
    if (QAbstractButton* button = filterButton(type))
        button->setChecked(true);
    m_selection->clear();
    startTask(refresh());
}

void BxManagePage::onKeyword(const QString& text)
{
    m_selectedMonths.clear();
    m_selection->clear();
    m_keyword = KeywordFilter(text);
    startTask(refresh());
}

void BxManagePage::chooseBook()
{
    QPointer<BxManagePage> self(this);
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book();
    options.selectedBookId = m_books->firstId();
    options.onChoose = [self](const Book& book) {
        if (self)
            self->onBookChosen(book);
    };
    openSheet(this, [options](QWidget*) { return BasePage::create<ChooseBookSheet>(options); });
}

bool BxManagePage::onBookChosen(const Book& book)
{
    if (m_books->contains(book.bookid) && m_books->books().size() == 1)
        return false;
    if (ModalOverlay* sheet = ModalOverlay::topOf(this))
        sheet->close();
    m_books->addAll({book});
    startTask(refresh());
    return true;
}

bool BxManagePage::checkCanSelect(const Bill& bill)
{
    if (!BaoxiaoCurrencyCheck::isMixed(m_selection->bills(), &bill))
        return true;
    DialogReactOptions options;
    options.withCancel = false;
    options.confirmText = S::common_i_see();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    openDialogReact(this, S::common_tips(), S::baoxiao_can_not_select_multiple_currency(), options);
    return false;
}

void BxManagePage::toggleBillSelect(const Bill& given)
{
    // A copy: the caller may pass a bill of the selection, which the toggle removes.
    const Bill bill = given;
    const bool added = m_selection->toggle(bill);
    if (added || !m_list)
        return;
    const int key = monthKey(bill.time);
    for (const BillListRow& row : m_list->rows) {
        const auto* month = row.group ? dynamic_cast<const BillGroupMonth*>(row.group.get()) : nullptr;
        if (month && monthKey(month->time) == key) {
            m_selectedMonths.remove(month->getCollapseKey());
            break;
        }
    }
    if (m_model)
        m_model->setSelectedMonths(m_selectedMonths);
}

QList<Bill> BxManagePage::billsOfMonth(int year, int month) const
{
    QList<Bill> out;
    if (!m_list)
        return out;
    for (const std::shared_ptr<Bill>& bill : m_list->bills) {
        if (monthKey(bill->time) == year * 100 + month)
            out.append(*bill);
    }
    return out;
}

void BxManagePage::toggleGroupSelect(const BaoxiaoMonthHeader& header)
{
    const QList<Bill> bills = billsOfMonth(header.year, header.month);
    if (m_selectedMonths.contains(header.key)) {
        m_selectedMonths.remove(header.key);
        if (m_model)
            m_model->setSelectedMonths(m_selectedMonths);
        m_selection->removeAll(bills);
    } else {
        m_selectedMonths.insert(header.key);
        if (m_model)
            m_model->setSelectedMonths(m_selectedMonths);
        m_selection->addAll(bills);
    }
}

void BxManagePage::toggleGroupCollapse(const BaoxiaoMonthHeader& header)
{
    if (!m_list)
        return;
    for (const BillListRow& row : m_list->rows) {
        if (row.group && row.group->getCollapseKey() == header.key) {
            m_list->toggleGroupCollapse(*row.group);
            break;
        }
    }
    rebuildRows();
}

QCoro::Task<void> BxManagePage::onCancel()
{
    QPointer<BxManagePage> self(this);
    const std::shared_ptr<SelectBillNotifier> selection = m_selection;
    const std::shared_ptr<IBxPresenter> presenter = m_presenter;
    const bool done = co_await presenter->cancelBaoXiao(selection->bills());
    if (!self || !done)
        co_return;
    selection->clear();
}

void BxManagePage::toggleBottomPanel()
{
    const bool show = !m_selection->isEmpty();
    if (!show)
        m_selectedMonths.clear();
    if (!show && m_model)
        m_model->setSelectedMonths(m_selectedMonths);
    if (show == m_panelShown) {
        // The panel's content may have changed its height; it refits once it rebuilt.
        QPointer<BxManagePage> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_panelShown && self->m_slide->state() != QAbstractAnimation::Running)
                    self->placePanel(false);
            },
            Qt::QueuedConnection);
        return;
    }
    m_panelShown = show;
    placePanel(true);
}

void BxManagePage::placePanel(bool animate)
{
    if (!m_panelFrame || !m_body)
        return;
    const int width = m_body->width();
    // Full width on a phone, a centred card of at most 600 on wider windows.
    m_panel->setMinimumWidth(std::min(width, kPanelMaxWidth));
    const int height = std::min(m_panelFrame->sizeHint().height(), std::max(0, m_body->height()));
    m_panelFrame->resize(width, height);
    const QPoint shown(0, m_body->height() - height);
    const QPoint hidden(0, m_body->height());
    if (m_loading)
        m_loading->move((width - m_loading->width()) / 2, (m_body->height() - m_loading->height()) / 2);
    if (m_empty)
        m_empty->setGeometry(0, m_search->height(), width, m_body->height() - m_search->height());
    m_slide->stop();
    if (!animate) {
        m_panelFrame->move(m_panelShown ? shown : hidden);
        m_panelFrame->setVisible(m_panelShown);
        m_panelFrame->raise();
        return;
    }
    m_panelFrame->show();
    m_panelFrame->raise();
    m_slide->setDuration(m_panelShown ? kPanelInMs : kPanelOutMs);
    m_slide->setStartValue(m_panelFrame->pos().y() >= m_body->height() || !m_panelFrame->isVisible() ? hidden
                                                                                                    : m_panelFrame->pos());
    m_slide->setEndValue(m_panelShown ? shown : hidden);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    m_slide->start();
}

bool BxManagePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_empty && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    }
    return BasePage::eventFilter(watched, event);
}

void BxManagePage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    QPointer<BxManagePage> self(this);
    // The body has its new size once the layout ran.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->placePanel(false);
        },
        Qt::QueuedConnection);
}

} // namespace zv
