/*
 * Assembles the page and connects the list and save button to the virtual calls of the derived
 * page. Control runs in a circle: a move or save request goes to the derived page, which updates
 * its state and calls showOrder() to bring the widgets in line. The hint and the save bar stay
 * hidden until showOrder() reveals them.
 */
#include "ui/kit/order/order_page.h"

#include "i18n/s.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

OrderPage::OrderPage(Key key, Options options, OrderListView::RowBuilder build, QWidget* parent)
    : BasePage(key, parent), m_options(std::move(options))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    // The constructor argument has been moved from by now, so the texts and margins are read from
    // m_options.
    params.title = m_options.title;
    params.tapScrollToTop = true;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    m_hint = new PlainLabel(m_options.hint, this);
    m_hint->setObjectName(QStringLiteral("sortHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(m_options.hintMargins);
    applyTextStyle(m_hint, buildHintTextStyle());
    m_hint->setVisible(false);
    layout->addWidget(m_hint);
    m_list = new OrderListView(std::move(build), m_options.moveByKeys, this);
    m_list->setObjectName(m_options.listName);
    // On a wide window the rows and the button keep to a readable column.
    ReadableColumn::centreViewport(m_list);
    layout->addWidget(m_list, 1);
    m_bottomBar = new QWidget(this);
    auto* sides = new QVBoxLayout(m_bottomBar);
    sides->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    auto* bar = new QVBoxLayout(inner);
    bar->setContentsMargins(m_options.barMargins);
    m_save = new ProcessButton(
        S::common_save_orders(),
        [this] {
            // Checked at click time, which is what guarantees saveOrder() is not entered during a
            // save.
            if (!isSaving())
                saveOrder();
        },
        inner);
    m_save->setObjectName(QStringLiteral("saveOrders"));
    bar->addWidget(m_save);
    sides->addWidget(new ReadableColumn(inner, ReadableColumn::kWidth, m_bottomBar));
    m_bottomBar->setVisible(false);
    layout->addWidget(m_bottomBar);
    // The lambda calls moveRow() virtually when a move arrives, after the derived page has been
    // constructed.
    connect(m_list, &OrderListView::moved, this, [this](int from, int to) { moveRow(from, to); });
}

OrderPage::~OrderPage() = default;

void OrderPage::initState()
{
    QPointer<OrderPage> self(this);
    QTimer::singleShot(m_options.loadDelayMs, this, [self] {
        // The derived page may have loaded during the wait; a second load is then skipped.
        if (self && !self->isLoaded())
            self->load();
    });
}

QString OrderPage::title() const
{
    return m_appBar->titleLabel() ? m_appBar->titleLabel()->text() : QString();
}

bool OrderPage::showsSave() const
{
    // isHidden() reflects the bar's own flag, whereas isVisible() would also be false whenever the
    // page itself is not on screen.
    return !m_bottomBar->isHidden();
}

QAbstractScrollArea* OrderPage::primaryScrollArea() const
{
    return m_list;
}

void OrderPage::showOrder(bool loaded, const std::optional<QList<OrderListView::Row>>& rows, bool changed,
                          bool saving)
{
    m_hint->setVisible(loaded);
    // Without rows the list keeps what it shows, so a change of the saving state alone need not
    // rebuild it.
    if (loaded && rows) {
        // setRows() clears the model, so the scroll value has to be read before it and put back
        // after.
        const int scroll = m_list->verticalScrollBar()->value();
        m_list->setRows(*rows);
        m_list->verticalScrollBar()->setValue(scroll);
    }
    m_bottomBar->setVisible(changed);
    m_save->setLoading(saving);
}

} // namespace zv
