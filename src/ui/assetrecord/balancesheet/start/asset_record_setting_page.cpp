/*
 * Hosts the three guide pages in a pager above a bar with close, dots and next. Buttons, dots and
 * arrow keys all ask the pager to move, and its change signal brings the bar up to date, so the
 * pager holds the only current index. On the last page the next button replaces the guide with the
 * init page, which receives the callback; closing the guide drops it.
 */
#include "ui/assetrecord/balancesheet/start/asset_record_setting_page.h"

#include "i18n/s.h"
#include "ui/assetrecord/balancesheet/start/asset_record_guide_page.h"
#include "ui/assetrecord/balancesheet/start/asset_record_init_page.h"
#include "ui/assetrecord/balancesheet/start/guide_dots_indicator.h"
#include "ui/assetrecord/balancesheet/start/guide_pager.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// The colour goes into the style sheet with its alpha, so a translucent theme colour keeps its
// look.
QToolButton* guideTextButton(const QString& text, const QColor& color, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; color: %1; padding: 8px 12px; }")
            .arg(color.name(QColor::HexArgb)));
    return b;
}

} // namespace

// The callback is only stored here; the guide itself does not call it.
AssetRecordSettingPage::AssetRecordSettingPage(Key key, std::function<void()> callback, QWidget* parent)
    : BasePage(key, parent), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("AssetRecordSettingPage"));
    // Lets the page take the keyboard focus, which it needs for the arrow keys to reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.autoLeading = false;
    params.withDivider = false;
    params.backgroundColor = theme.scaffoldBackground;
    layout->addWidget(new ZVAppBar(params, this));

    m_pager = new GuidePager(this);
    // The order here is the order of reading, and the number of pages has to match kPageCount, on
    // which the dots and the last-page test rest.
    m_pager->addPage(new AssetRecordGuidePage(AssetRecordGuidePage::Kind::Welcome));
    m_pager->addPage(new AssetRecordGuidePage(AssetRecordGuidePage::Kind::BalanceSheet));
    m_pager->addPage(new AssetRecordGuidePage(AssetRecordGuidePage::Kind::AssetLine));
    layout->addWidget(m_pager, 1);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("guideBottomBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 16);
    m_close = guideTextButton(S::common_close(), theme.hintColor, bar);
    m_close->setObjectName(QStringLiteral("guideClose"));
    connect(m_close, &QToolButton::clicked, this, [this] { onClose(); });
    // A tap on a dot only asks the pager to move; the dots are marked by refreshBar() once the
    // pager reports the change.
    m_dots = new GuideDotsIndicator(
        kPageCount, [this](int i) { m_pager->animateTo(i, kDotMs); }, bar);
    m_next = guideTextButton(S::common_next(), theme.scheme.secondary, bar);
    m_next->setObjectName(QStringLiteral("guideNext"));
    connect(m_next, &QToolButton::clicked, this, [this] { onNext(); });
    // Equal stretch gives all three cells the same share of the row, which keeps the dots in the
    // middle although the button texts differ in length.
    row->addWidget(m_close, 1, Qt::AlignLeft);
    row->addWidget(m_dots, 1, Qt::AlignCenter);
    row->addWidget(m_next, 1, Qt::AlignRight);
    layout->addWidget(bar);

    connect(m_pager, &GuidePager::currentChanged, this, [this] { refreshBar(); });
    // The signal reports changes only, so the first page needs this call to set its dot and button
    // text.
    refreshBar();
}

void AssetRecordSettingPage::start(QWidget* context, std::function<void()> callback)
{
    gotoPage(context, BasePage::create<AssetRecordSettingPage>(std::move(callback)));
}

int AssetRecordSettingPage::currentIndex() const
{
    return m_pager->currentIndex();
}

// With three pages, indexes 0 and 1 show "next" and index 2 shows "start", the same limit at which
// onNext() stops paging.
void AssetRecordSettingPage::refreshBar()
{
    m_dots->setCurrent(currentIndex());
    m_next->setText(currentIndex() >= kPageCount - 1 ? S::asset_record_start() : S::common_next());
}

void AssetRecordSettingPage::onClose()
{
    PageNavigator::maybePop(this);
}

// Pages forward until the last page, then hands over. Without a navigator around the page the last
// step does nothing.
void AssetRecordSettingPage::onNext()
{
    if (currentIndex() < kPageCount - 1) {
        m_pager->animateTo(currentIndex() + 1, kNextMs);
        return;
    }
    PageNavigator* nav = PageNavigator::of(this);
    if (!nav)
        return;
    // The init page takes the guide's place and its callback.
    nav->replace(BasePage::create<AssetRecordInitPage>(m_callback));
}

// The arrows only page: Right on the last page does not start the set-up as the button does. The
// index is passed on without a range check, -1 from the first page for example, so the ends are
// left to the pager. Other keys go to the base class.
void AssetRecordSettingPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right) {
        m_pager->animateTo(currentIndex() + 1, kNextMs);
        return;
    }
    if (event->key() == Qt::Key_Left) {
        m_pager->animateTo(currentIndex() - 1, kNextMs);
        return;
    }
    BasePage::keyPressEvent(event);
}

} // namespace zv
