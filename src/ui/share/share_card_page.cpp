/*
 * Shows the yearly card in one of three views: a spinner while the data loads, an error with a
 * close button, or the card with its bottom bar. User actions go to ShareCardPageState, whose
 * `changed` signal leads back to `refreshView`, which picks the view and rebuilds the card only
 * when theme or data mode differ from those last drawn. In the other direction the state calls
 * `captureCard` through a callback when it needs the picture. Each view starts with `clearBody`,
 * so the widget pointers are null unless the present view has set them.
 */
#include "ui/share/share_card_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/share/share_card_bottom_bar.h"
#include "ui/share/share_card_page_state.h"
#include "ui/share/year_card_loader.h"
#include "ui/share/year_card_widget.h"
#include "ui/theme/theme_helper.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace zv {

// Builds only the empty column and the wiring; the first view and the load wait for `initState`.
// The state is a child of the page, so the callback given to it, which holds `this`, is not kept
// beyond the page's life.
ShareCardPage::ShareCardPage(Key key, ShareCardParams params, QWidget* parent)
    : BasePage(key, parent), m_state(new ShareCardPageState(std::move(params), this))
{
    setObjectName(QStringLiteral("share_card_page"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
    setPalette(pal);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Both shortcuts act only while the focus is on this page or one of its children, so they
    // leave other pages in the window alone.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ShareCardPage::leave);
    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &ShareCardPage::tapSave);

    m_state->setCapture([this] { return captureCard(); });
    connect(m_state, &ShareCardPageState::changed, this, &ShareCardPage::refreshView);
}

ShareCardPage::~ShareCardPage() = default;

void ShareCardPage::initState()
{
    // The spinner has to be put up here, as `refreshView` does nothing in the Loading state.
    showLoading();
    m_state->loader().start();
}

void ShareCardPage::leave()
{
    PageNavigator::maybePop(this);
}

void ShareCardPage::tapSave()
{
    // The save shortcut exists from construction on, so it can fire while the page is loading or
    // has failed and there is no card to capture.
    if (m_contentShown)
        startTask(m_state->onSave(this));
}

void ShareCardPage::tapShare()
{
    if (m_contentShown)
        startTask(m_state->onShare(this));
}

void ShareCardPage::clearBody()
{
    // `takeAt` hands over the layout item but not its widget, so each is disposed of separately.
    // The widget goes by `deleteLater` because the call may come from one of its own handlers,
    // which must be able to return first.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The old widgets live on until the event loop runs, but nothing may reach them through the
    // page any more. The card and its box go with the scroll area that holds them.
    m_appBar = nullptr;
    m_body = nullptr;
    m_scroll = nullptr;
    m_cardBox = nullptr;
    m_card = nullptr;
    m_busy = nullptr;
    m_bottomBar = nullptr;
    m_contentShown = false;
}

ZVAppBar* ShareCardPage::buildAppBar(QWidget* titleWidget, bool withDivider)
{
    ZVAppBar::Params params;
    params.title = QString();
    params.titleWidget = titleWidget;
    params.closeIcon = KitIcon::Kind::Close;
    params.withDivider = withDivider;
    params.centerTitle = true;
    params.backgroundColor = ThemeHelper::currentTheme().cardColor;
    auto* bar = new ZVAppBar(params, this);
    return bar;
}

void ShareCardPage::refreshView()
{
    switch (m_state->loader().state()) {
    case YearCardLoader::State::Loading:
        return;
    case YearCardLoader::State::Failed:
        showFailed();
        return;
    case YearCardLoader::State::Done:
        // The content is built once, on the first change after loading; later changes only update
        // it. A theme switch from index 0 to 1 differs from `m_shownTheme` and rebuilds the card,
        // whereas a busy change leaves both values equal and only turns the spinner on or off.
        if (!m_contentShown)
            showContent();
        // Busy changes leave the card alone: a capture may be under way.
        if (!m_card || m_shownTheme != m_state->themeIndex() || m_shownDataMode != m_state->dataMode())
            rebuildCard();
        if (m_busy)
            m_busy->setVisible(m_state->busy());
        return;
    }
}

void ShareCardPage::showLoading()
{
    clearBody();
    m_appBar = buildAppBar(nullptr, true);
    m_column->addWidget(m_appBar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("share_card_loading"));
    auto* center = new QVBoxLayout(m_body);
    center->addWidget(new ActivityIndicator(28, QColor(), m_body), 0, Qt::AlignCenter);
    m_column->addWidget(m_body, 1);
}

void ShareCardPage::showFailed()
{
    clearBody();
    m_appBar = buildAppBar(nullptr, true);
    m_column->addWidget(m_appBar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("share_card_failed"));
    auto* center = new QVBoxLayout(m_body);
    center->addStretch(1);
    auto* text = new PlainLabel(S::common_load_error(), m_body);
    text->setObjectName(QStringLiteral("share_card_error_text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    center->addWidget(text);
    center->addSpacing(16);
    auto* close = new ZVSecondaryButton(
        S::common_close(), [this] { leave(); }, m_body);
    close->setObjectName(QStringLiteral("share_card_error_close"));
    center->addWidget(close, 0, Qt::AlignCenter);
    center->addStretch(1);
    m_column->addWidget(m_body, 1);
}

void ShareCardPage::showContent()
{
    clearBody();
    auto* title = new QWidget();
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_busy = new ActivityIndicator(20, QColor(), title);
    m_busy->setObjectName(QStringLiteral("share_card_busy"));
    titleRow->addWidget(m_busy, 0, Qt::AlignCenter);
    m_busy->setVisible(m_state->busy());
    m_appBar = buildAppBar(title, false);
    m_column->addWidget(m_appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("share_card_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    m_cardBox = new QWidget(content);
    m_cardBox->setObjectName(QStringLiteral("share_card_box"));
    m_cardBox->setMaximumWidth(kMaxCardBox);
    m_cardBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* boxColumn = new QVBoxLayout(m_cardBox);
    boxColumn->setSpacing(0);
    // The box takes the width up to its maximum; the rest is shared on both sides.
    row->addStretch(1);
    // In a viewport 800 px wide the box stops at 400 and each side gets about 200; in one 360 px
    // wide the factor of 1000 against 1 gives it nearly the whole width.
    row->addWidget(m_cardBox, 1000);
    row->addStretch(1);
    contentColumn->addLayout(row);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    m_column->addWidget(m_scroll, 1);

    m_bottomBar = new ShareCardBottomBar(
        ThemeHelper::currentTheme().scheme.secondary,
        [this](ShareCardBottomBar::Item item) {
            switch (item) {
            case ShareCardBottomBar::Data:
                m_state->toggleData();
                return;
            case ShareCardBottomBar::Theme:
                m_state->toggleStyle();
                return;
            case ShareCardBottomBar::Share:
                tapShare();
                return;
            case ShareCardBottomBar::Save:
                tapSave();
                return;
            }
        },
        this);
    m_column->addWidget(m_bottomBar);
    // Set last, because `clearBody` at the top resets it; from here on saving and sharing are let
    // through.
    m_contentShown = true;
}

void ShareCardPage::rebuildCard()
{
    if (!m_cardBox || !m_state->config())
        return;
    // The size class comes from the whole window, not from this page, and is remembered so that
    // `resizeEvent` can tell when it changes.
    m_small = YearCardWidget::isSmall(QSizeF(window() ? window()->size() : size()));
    const int margin = m_small ? 16 : 24;
    m_cardBox->layout()->setContentsMargins(margin, margin, margin, margin);
    // Deleted at once rather than later, so the box's layout never holds two cards. `m_card` is a
    // QPointer and becomes null by itself.
    if (m_card)
        delete m_card;
    m_card = new YearCardWidget(*m_state->config(), m_state->theme(), m_small, m_cardBox);
    m_card->setCornerRadius(kCardCorner);
    m_cardBox->layout()->addWidget(m_card);
    // A widget added to a parent that is already visible is not shown straight away by the layout.
    m_card->show();
    // Records what the new card was drawn with; without this `refreshView` would rebuild it on
    // every change.
    m_shownTheme = m_state->themeIndex();
    m_shownDataMode = m_state->dataMode();
}

void ShareCardPage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    // Resizing within one size class leaves the card to the layout; only crossing the limit needs
    // new margins and a new card.
    if (m_card && YearCardWidget::isSmall(QSizeF(window() ? window()->size() : size())) != m_small)
        rebuildCard();
}

QByteArray ShareCardPage::captureCard()
{
    if (!m_card)
        return {};
    // The page rounds the card; the picture keeps its square corners.
    m_card->setCornerRadius(0);
    // `grab` renders synchronously and the radius is put back before control returns to the event
    // loop, so the square corners do not appear on screen. Restoring it before the null check
    // covers a failed grab too.
    const QPixmap picture = m_card->grab();
    m_card->setCornerRadius(kCardCorner);
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PNG is encoded in memory; an empty result stands for any failure here, and `capturePNG`
    // in the state treats it so.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace zv
