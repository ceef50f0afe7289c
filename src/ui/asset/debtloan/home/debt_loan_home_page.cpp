/*
 * Builds the page around one state object: the app bar, a list and an empty hint inside a
 * pull-to-refresh area and, for the open status, two buttons below. The state loads the accounts
 * and emits changed(); rebuild() answers with a new row count, and the list then asks buildRow()
 * for its widgets by index. rebuild() and buildRow() must agree on the row layout, as both work
 * out where the summary card and the closing space go. The first load starts from initState(), not
 * from the constructor.
 */
#include "ui/asset/debtloan/home/debt_loan_home_page.h"

#include "i18n/s.h"
#include "model/asset.h"
#include "net/catcher/start_task.h"
#include "ui/asset/debtloan/home/debt_loan_header_widget.h"
#include "ui/asset/debtloan/home/debt_loan_home_state.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

DebtLoanHomePage::DebtLoanHomePage(Key key, int stype, int status, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DebtLoanHomePage"));
    // Lets the page take the keyboard focus by click or Tab, so that keyPressEvent() can see F5.
    setFocusPolicy(Qt::StrongFocus);
    // A child of the page, so it ends with it. Kind and status are fixed here, which is why the
    // parts that depend on them can be built just once below.
    m_state = new DebtLoanHomeState(stype, status, this);
    const bool open = !m_state->isFinishedList();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params bar;
    bar.tapScrollToTop = true;
    if (open) {
        QAbstractButton* sort = buildSimpleBarAction(
            this, [this] { openSort(); },
            {.iconAsset = QStringLiteral("assets/icons/ic_sort_rounded.svg"), .tooltips = S::common_sort()});
        sort->setObjectName(QStringLiteral("debt_home_sort"));
        QAbstractButton* help = buildSimpleBarAction(
            this, [this] { openHelp(); },
            {.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg"), .tooltips = S::title_help()});
        help->setObjectName(QStringLiteral("debt_home_help"));
        bar.actions << sort << help;
    }
    m_appBar = AppTheme::buildAppBar(m_state->title(), bar, this);
    column->addWidget(m_appBar);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_list = new LazyWidgetList(content);
    m_list->setObjectName(QStringLiteral("debt_home_list"));
    m_list->setFrameShape(QFrame::NoFrame);
    // On a wide window the summary and the rows keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    stack->addWidget(m_list, 1);
    EmptyListHintWidget::Options hint;
    hint.title = open ? S::empty_debtloan_list() : S::empty_debtloan_finished();
    m_empty = new EmptyListHintWidget(hint, content);
    // List and hint both have stretch 1 and use the same place: rebuild() shows one and hides the
    // other.
    stack->addWidget(m_empty, 1, Qt::AlignCenter);
    // The refresh callback holds a guarded pointer, so a pull that comes after the state is gone
    // ends without doing anything.
    QPointer<DebtLoanHomeState> state(m_state);
    m_refresh = new ZVRefreshIndicator(content, [state]() -> QCoro::Task<void> {
        if (!state)
            co_return;
        auto task = state->refreshByUser();
        co_await std::move(task);
    });
    column->addWidget(m_refresh, 1);

    if (open) {
        m_bottom = new QWidget(this);
        m_bottom->setObjectName(QStringLiteral("debt_home_bottom"));
        m_bottomRow = new QBoxLayout(QBoxLayout::LeftToRight, m_bottom);
        QBoxLayout* row = m_bottomRow;
        row->setContentsMargins(12, 8, 12, 12);
        row->setSpacing(12);
        m_add = new ZVButtonCommon(
            QStringLiteral("+ ") + S::title_add_new_debtloan(), [this] { addNew(); }, {}, m_bottom);
        m_add->setObjectName(QStringLiteral("debt_home_add"));
        // The two share the width equally whatever their texts.
        m_add->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(m_add, 1);
        m_finished = new ZVButtonCommon(
            S::title_debtloan_finished(), [this] { openFinished(); }, {}, m_bottom);
        m_finished->setObjectName(QStringLiteral("debt_home_finished"));
        m_finished->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(m_finished, 1);
        // The buttons line up with the cards, which keep the same sides.
        column->addWidget(new ReadableColumn(m_bottom, ReadableColumn::kWidth, this));
    }

    // Connected before the first rebuild(), which lays the page out from the state before any
    // load; later lists arrive through the signal.
    connect(m_state, &DebtLoanHomeState::changed, this, &DebtLoanHomePage::rebuild);
    rebuild();
}

DebtLoanHomePage::~DebtLoanHomePage() = default;

void DebtLoanHomePage::initState()
{
    QPointer<DebtLoanHomePage> self(this);
    // The load starts on a later turn of the event loop. The page is the timer's context, so a
    // page destroyed before then gets no call.
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->m_state->autoRefresh());
    });
}

QAbstractScrollArea* DebtLoanHomePage::primaryScrollArea() const
{
    return m_list;
}

void DebtLoanHomePage::keyPressEvent(QKeyEvent* event)
{
    // Only a plain F5 refreshes; with Ctrl or Shift held it goes to the base class like other
    // keys.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        refreshByUser();
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

void DebtLoanHomePage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    // The finished list has no bottom row to arrange.
    if (!m_bottomRow)
        return;
    // Two long labels do not fit side by side on a phone.
    const bool narrow = width() < kOneRowMinWidth;
    // At a width of 439 the buttons stack with 8 between them; at 440 they share one row with 12
    // between them.
    m_bottomRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_bottomRow->setSpacing(narrow ? 8 : 12);
}

void DebtLoanHomePage::refreshByUser()
{
    // Goes through the indicator and not straight to the state, so F5 takes the same path as a
    // pull.
    m_refresh->refresh();
}

void DebtLoanHomePage::rebuild()
{
    const QList<Asset>& assets = m_state->assetStat().assetList();
    const bool empty = assets.isEmpty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    const bool withHeader = !m_state->isFinishedList();
    // Three open accounts give 3 + 1 + 1 = 5 rows: the card, the accounts and the closing space.
    // Without the card the finished list gives 4, and an empty list gives 0.
    const int count = empty ? 0 : int(assets.size()) + (withHeader ? 1 : 0) + 1;
    QPointer<DebtLoanHomePage> self(this);
    // Rows can be asked for after this call returns, so the callback checks that the page still
    // exists and otherwise hands back a blank widget, not null.
    m_list->setRows(count,
                    [self](int index) -> QWidget* { return self ? self->buildRow(index) : new QWidget; });
}

QWidget* DebtLoanHomePage::buildRow(int index)
{
    const AssetStat& stat = m_state->assetStat();
    const QList<Asset>& assets = stat.assetList();
    if (!m_state->isFinishedList()) {
        if (index == 0)
            return new DebtLoanHeaderWidget(m_state->stype(), stat);
        // Skips the card's row: with three accounts, row 1 becomes asset 0, and row 4 becomes 3,
        // which is out of range and so gives the closing space.
        --index;
    }
    if (index >= 0 && index < assets.size())
        return new DebtLoanItemWidget(assets.at(index));
    auto* end = new QWidget;
    end->setFixedHeight(kListEndSpace);
    return end;
}

void DebtLoanHomePage::openSort()
{
    NamedPages::open(this, PageNames::kAssetSort,
                     {{QStringLiteral("type"), Asset::kTypeDebtLoan},
                      {QStringLiteral("stype"), m_state->stype()},
                      {QStringLiteral("status"), m_state->status()}});
}

void DebtLoanHomePage::openHelp()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QString::fromLatin1(kHelpPath)));
}

void DebtLoanHomePage::addNew()
{
    SubmitLoanPage::show(this, m_state->stype());
}

void DebtLoanHomePage::openFinished()
{
    // Opens this same class with the finished status; that page has no bottom bar, so the chain
    // ends there.
    gotoPage(this, BasePage::create<DebtLoanHomePage>(m_state->stype(), Asset::kStatusFinished));
}

} // namespace zv
