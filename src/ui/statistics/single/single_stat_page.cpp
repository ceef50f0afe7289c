/*
 * Shows the statistics page of a category, member or account: its title bar, month slider, date
 * panel and bill list. A static start method passes the item by page name to the builder set in
 * registerPages, and initState then creates the widgets around a SingleStatState. The slider and
 * the date panel work on that state's period holder; a period change updates the title at once,
 * while the list is replaced later, when the state emits loaded. The layers in the body have no
 * layout: placeLayers positions them by hand from the body's size and m_level, the open fraction
 * of the date panel.
 */
#include "ui/statistics/single/single_stat_page.h"

#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/category_filter.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/animation_utils.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/picker/month_slider.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/search/search_dimming_layer.h"
#include "ui/statistics/single/category_date_filter_panel.h"
#include "ui/statistics/single/single_stat_card.h"
#include "ui/statistics/single/single_stat_state.h"
#include "ui/namedpages/named_pages.h"
#include "i18n/s.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

namespace {

const QString kFilterIcon = QStringLiteral("assets/icons/ic_appbar_filter.png");

// Gives the argument only if the variant holds exactly a T: a missing name or another type yields
// nullopt, and no conversion is tried. The type check must stay ahead of the cast, which reads the
// variant's raw storage as a T.
template <class T> std::optional<T> argOf(const QVariantMap& args, const QString& name)
{
    const QVariant value = args.value(name);
    if (value.metaType() == QMetaType::fromType<T>())
        return *static_cast<const T*>(value.constData()); // some records have no default form
    return std::nullopt;
}

/// A square with "No bill data" in the hint colour.
class NoBillDataBox final : public QLabel
{
public:
    explicit NoBillDataBox(QWidget* parent = nullptr) : QLabel(S::no_bill_data(), parent)
    {
        setObjectName(QStringLiteral("single_stat_no_data"));
        setAlignment(Qt::AlignCenter);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, ThemeHelper::currentTheme().hintColor);
        setPalette(palette);
        // The fixed vertical policy with height-for-width makes a layout give the box the height
        // from heightForWidth, which equals its width.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
};

/// The slider's strip: the card colour with the divider under it.
class SliderBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeData& t = ThemeHelper::currentTheme();
        QPainter painter(this);
        painter.fillRect(rect(), t.cardColor);
        // The divider is the bottom pixel row, painted after the card colour so that it stays on
        // top.
        painter.fillRect(QRect(0, height() - 1, width(), 1), t.dividerColor);
    }
};

} // namespace

SingleStatPage::SingleStatPage(Key key, SingleStatItem item, QWidget* parent)
    : BasePage(key, parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("SingleStatPage"));
    setFocusPolicy(Qt::StrongFocus);
}

SingleStatPage::~SingleStatPage() = default;

void SingleStatPage::registerPages()
{
    // The arguments are tried in the order category, member, asset, and the first with the right
    // type decides the item. If none fits, no page is built.
    NamedPages::setBuilder(PageNames::kSingleStat, [](const QVariantMap& args) -> QWidget* {
        if (const auto category = argOf<Category>(args, QStringLiteral("category")))
            return BasePage::create<SingleStatPage>(SingleStatItem::ofCategory(*category));
        if (const auto member = argOf<BookMember>(args, QStringLiteral("member")))
            return BasePage::create<SingleStatPage>(SingleStatItem::ofMember(*member));
        if (const auto asset = argOf<Asset>(args, QStringLiteral("asset")))
            return BasePage::create<SingleStatPage>(SingleStatItem::ofAsset(*asset));
        return nullptr;
    });
}

void SingleStatPage::start(QWidget* context, const Category& category)
{
    NamedPages::open(context, PageNames::kSingleStat,
                     {{QStringLiteral("category"), QVariant::fromValue(category)}});
}

void SingleStatPage::startBookMember(QWidget* context, const BookMember& member)
{
    NamedPages::open(context, PageNames::kSingleStat,
                     {{QStringLiteral("member"), QVariant::fromValue(member)}});
}

void SingleStatPage::startAsset(QWidget* context, const Asset& asset)
{
    NamedPages::open(context, PageNames::kSingleStat,
                     {{QStringLiteral("asset"), QVariant::fromValue(asset)}});
}

BasePage::EventHandlers SingleStatPage::initEventBus()
{
    // m_state is null until initState has run, so an event arriving before that is ignored.
    // Several events in a row cost one read, because the state skips all but the newest request.
    const auto refresh = [this](const QVariant&) {
        if (m_state)
            m_state->reload();
    };
    return {{QStringLiteral("bill.on_sync_success"), refresh},
            {QStringLiteral("bill.add"), refresh},
            {QStringLiteral("bill.edit"), refresh},
            {QStringLiteral("bill.delete"), refresh}};
}

// The state comes first because the slider and the panel need its period holder. Its constructor
// already asks for a load, but that runs from the event loop, so the signals connected at the end
// of this method still catch the first result.
void SingleStatPage::initState()
{
    m_state = new SingleStatState(m_item, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleBox = new QWidget;
    auto* titles = new QVBoxLayout(titleBox);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    m_title = new QLabel(m_item.titleLine(), titleBox);
    m_title->setObjectName(QStringLiteral("single_stat_title"));
    // Category, member and account names go into this label; plain text keeps any markup in them
    // from being interpreted.
    m_title->setTextFormat(Qt::PlainText);
    TextStyle titleStyle = ThemeHelper::currentTheme().titleMedium;
    titleStyle.weight = QFont::DemiBold;
    applyTextStyle(m_title, titleStyle);
    m_subTitle = new QLabel(titleBox);
    m_subTitle->setObjectName(QStringLiteral("single_stat_subtitle"));
    m_subTitle->setTextFormat(Qt::PlainText);
    applyTextStyle(m_subTitle, ThemeHelper::currentTheme().bodySmall);
    titles->addWidget(m_title);
    titles->addWidget(m_subTitle);

    m_filter = buildSimpleBarAction(
        nullptr, [this] { setDatePanelVisible(!m_panelVisible); },
        BarActionOptions{.iconAsset = kFilterIcon, .tooltips = S::date_title_custom()});
    m_filter->setObjectName(QStringLiteral("single_stat_filter"));
    ZVAppBar::Params params;
    params.titleWidget = titleBox;
    params.withDivider = false;
    params.centerTitle = false;
    params.actions = {m_filter};
    params.onTap = [this] {
        if (m_list)
            m_list->verticalScrollBar()->setValue(0);
    };
    m_bar = new ZVAppBar(std::move(params), this);
    column->addWidget(m_bar);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("single_stat_body"));
    // The body has no layout of its own, so its resize events are watched to place the layers
    // again.
    m_body->installEventFilter(this);
    column->addWidget(m_body, 1);

    m_list = new MonthBillListView(false, m_body);
    m_list->setObjectName(QStringLiteral("single_stat_list"));
    m_list->setGroupHeaderStyle(false, 12);

    m_sliderBar = new SliderBar(m_body);
    m_sliderBar->setObjectName(QStringLiteral("single_stat_slider_bar"));
    auto* sliderLayout = new QVBoxLayout(m_sliderBar);
    sliderLayout->setContentsMargins(0, 4, 0, 4);
    m_slider = new MonthSlider(m_state->periodHolder(), m_sliderBar);
    m_slider->setBackdrop([] { return ThemeHelper::currentTheme().cardColor; });
    sliderLayout->addWidget(m_slider);

    m_dim = new SearchDimmingLayer(
        [this] {
            // Focus returns to the page itself, so that it doesn't stay on a control inside the
            // panel that is about to hide and keys keep reaching the page.
            setFocus();
            setDatePanelVisible(false);
        },
        m_body);
    m_dim->setObjectName(QStringLiteral("single_stat_dimmer"));

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kPanelMs);
    m_slide->setEasingCurve(AnimationUtils::easeInOut());
    // Each step of the animation stores the open fraction, 0 for closed and 1 for open, and moves
    // the panel to match.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_level = v.toDouble();
        placeLayers();
    });
    m_panel = new CategoryDateFilterPanel(
        m_state->periodHolder(), [this] { setDatePanelVisible(false); }, m_body);
    m_panel->setAnimation(m_slide);
    m_panel->hide();

    connect(m_state, &SingleStatState::loaded, this, &SingleStatPage::onLoaded);
    connect(m_state, &SingleStatState::periodChanged, this, &SingleStatPage::updateTitle);
    // Neither call waits for a signal: the title has to show the shared period from the start, and
    // the layers need a first geometry. placeLayers uses the list, slider bar, dimmer and panel
    // without null checks, so it comes after all four are made.
    updateTitle();
    placeLayers();
}

// isHidden tells whether the label itself was hidden, so the answer is also right while the page
// is not yet on screen, when isVisible would be false.
QLabel* SingleStatPage::subTitleLabel() const
{
    return m_subTitle && !m_subTitle->isHidden() ? m_subTitle : nullptr;
}

// The cast relies on onLoaded storing nothing but a SingleStatCard or null in m_card. The QPointer
// also turns null when the card is destroyed.
SingleStatCard* SingleStatPage::statCard() const
{
    return static_cast<SingleStatCard*>(m_card.data());
}

// Follows the shared period, not the one the list was loaded for, so the tint changes before the
// new bills arrive.
QColor SingleStatPage::filterIconColor() const
{
    const ThemeData& t = ThemeHelper::currentTheme();
    return SingleStatState::isCustomFilter(m_state->period()) ? t.scheme.secondary : t.appBarForeground;
}

void SingleStatPage::updateTitle()
{
    const std::optional<QString> second = SingleStatState::secondTitleLine(m_state->period());
    m_subTitle->setText(second.value_or(QString()));
    m_subTitle->setVisible(second.has_value());
    // The colour is part of the pixmap, so the icon has to be made again for each period.
    m_filter->setIcon(QIcon(KitIcon::assetPixmap(kFilterIcon, filterIconColor(), 24)));
}

void SingleStatPage::onLoaded()
{
    const std::shared_ptr<AbsRangeBillList>& list = m_state->list();
    if (!list)
        return;
    QList<QWidget*> items;
    // Both are cleared before either is set, so after a load at most one of statCard and emptyBox
    // gives a widget.
    m_card = nullptr;
    m_empty = nullptr;
    if (list->rows.isEmpty()) {
        m_empty = new NoBillDataBox;
        items << m_empty;
        m_list->setContent(items, {}, false);
        return;
    }
    // The card keeps the tap callback, so it holds a guarded pointer: a tap after the page is
    // destroyed does nothing.
    QPointer<SingleStatPage> self(this);
    const QSizeF window = this->window() ? QSizeF(this->window()->size()) : QSizeF(size());
    m_card = new SingleStatCard(
        m_item, m_state->shownDate(), list,
        [self](const SingleStatFigures::Figure& figure) {
            if (!self)
                return;
            // The tab numbers follow the figure tapped: 0 for bills not counted, 1 for bills not
            // budgeted.
            if (figure.tap == SingleStatFigures::Tap::NotCount)
                self->openFlagSheet(0, figure.label);
            else if (figure.tap == SingleStatFigures::Tap::NotBudget)
                self->openFlagSheet(1, figure.label);
        },
        // Made inside the page: its charts take their shape from this window.
        window, this);
    items << m_card;
    m_list->setContent(items, list->rows, true);
}

// Opens the sheet of flagged bills at the given tab, for categories and members only; an account,
// or a page without a list, opens nothing.
void SingleStatPage::openFlagSheet(int tab, const QString& title)
{
    if (m_item.kind == SingleStatItem::Kind::Asset || !m_state->list())
        return;
    const StatSet& s = m_state->list()->stat;
    // Bills with both flags belong to both sums. With 20 not budgeted, 30 not counted and 5 both,
    // the sheet gets 25 and 35.
    const double notBudget = s.totalFlagNotBudget + s.totalFlagBoth;
    const double notCount = s.totalFlagNotCount + s.totalFlagBoth;
    // The sheet takes the period of the list on show, so that its bills match the tapped figure
    // even if the shared period has already moved on.
    const DateFilter date = m_state->shownDate();
    const SingleStatItem item = m_item;
    // The builder captures copies of the item, date and amounts, so it doesn't depend on the
    // page's members when it runs.
    openSheet(this, [=](QWidget*) -> QWidget* {
        BillFlagSheetNamed named;
        named.initTab = tab;
        if (item.isCategory()) {
            const BookFilter books(
                Book(item.category.bookId.value_or(-1), item.category.userid.value_or(QString())));
            named.cateFilter = CategoryFilter::newSingle(item.category);
            return BasePage::create<BillListByBillFlag>(title, date, books, nullptr, notBudget, notCount,
                                                        named);
        }
        const BookFilter books(Book(item.member.bookid, QString()));
        const BookMemberFilter members(item.member);
        return BasePage::create<BillListByBillFlag>(title, date, books, &members, notBudget, notCount, named);
    });
}

void SingleStatPage::setDatePanelVisible(bool visible)
{
    // Asking for the current state is a no-op, so the dimmer, the panel and Escape can each ask to
    // close without restarting the slide.
    if (m_panelVisible == visible)
        return;
    m_panelVisible = visible;
    animatePanels();
}

// Starts the slide from the present m_level, so a change of mind halfway reverses smoothly:
// closing at 0.4 runs from 0.4 to 0 instead of jumping to 1 first.
void SingleStatPage::animatePanels()
{
    m_panel->setOpen(m_panelVisible);
    m_dim->setOpen(m_panelVisible);
    const double to = m_panelVisible ? 1.0 : 0.0;
    m_slide->stop();
    // qFuzzyCompare is unreliable when a value is 0, so both sides are shifted by 1. If the panel
    // is already at its target, no animation starts.
    if (!qFuzzyCompare(m_level + 1, to + 1)) {
        m_slide->setStartValue(m_level);
        m_slide->setEndValue(to);
        m_slide->start();
    }
    placeLayers();
}

void SingleStatPage::placeLayers()
{
    if (!m_body)
        return;
    const int w = m_body->width();
    const int h = m_body->height();
    // The list starts below the slider strip and is inset on both sides: a body 400 wide gives it
    // 376. qMax keeps the size from going negative while the body is still tiny.
    m_list->setGeometry(kListInset, kListTop, qMax(0, w - 2 * kListInset), qMax(0, h - kListTop));
    m_sliderBar->setGeometry(0, 0, w, MonthSlider::kHeight + 8);
    m_dim->setGeometry(0, 0, w, h);
    // The panel takes its natural height for this width but never more than the body's.
    const int panelH =
        qMin(m_panel->hasHeightForWidth() ? m_panel->heightForWidth(w) : m_panel->sizeHint().height(), h);
    // The panel slides down from above the body: with a height of 400 and m_level 0.25 its top is
    // at -300, and at 1 it is at 0. At level 0 it is hidden altogether.
    m_panel->setGeometry(0, int(-(1.0 - m_level) * panelH), w, panelH);
    m_panel->setVisible(m_level > 0);
    // Bottom to top: list, slider, dimmer, panel.
    m_sliderBar->raise();
    m_dim->raise();
    m_panel->raise();
}

bool SingleStatPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        placeLayers();
    // The resize is only observed; the event still goes on to its normal handling.
    return BasePage::eventFilter(watched, event);
}

void SingleStatPage::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the panel only while it is open; otherwise the key goes to BasePage.
    if (event->key() == Qt::Key_Escape && m_panelVisible) {
        setDatePanelVisible(false);
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

QAbstractScrollArea* SingleStatPage::primaryScrollArea() const
{
    return m_list;
}

} // namespace zv
