/*
 * Builds the whole page in the constructor and routes the taps on its rows. Each widget of the
 * list is first stored in m_items at the index that CrossPlatformPositions gives it, and the
 * column is filled from m_items afterwards, so positions(), itemAt() and the visible order agree.
 * A tap on a platform row goes to openPlatform(), while the device row starts the login record
 * page.
 */
#include "ui/profile/cross_platform_page.h"

#include "core/server_host_config.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/outside_link.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/profile/cross_platform_header.h"
#include "ui/profile/login_record_manage_page.h"
#include "ui/profile/profile_rows.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 16;

// A platform row: a 24 x 24 icon before the title, on its own rounded card.
QWidget* iconRow(const QString& iconUrl, const QString& title, const std::optional<QString>& description,
                 std::function<void()> onTap, const QMargins& margins, QWidget* parent)
{
    // The holder exists to carry the margins around the card. The page's column has no spacing of
    // its own, so these margins alone set the gaps between rows.
    auto* holder = new QWidget(parent);
    auto* around = new QHBoxLayout(holder);
    around->setContentsMargins(margins);
    OptionItem* row =
        ProfileRows::row(title, nullptr, std::move(onTap), true, description.value_or(QString()),
                         new NetworkImageWrapper(iconUrl, 24, 24));
    around->addWidget(ProfileRows::group({row}));
    return holder;
}

} // namespace

CrossPlatformPage::CrossPlatformPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("CrossPlatformPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ZVAppBar({.title = S::cross_platform_title(),
                                    .withDivider = true,
                                    .centerTitle = true,
                                    .tapScrollToTop = true},
                                   this));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QList<CrossPlatformItem> platforms = CrossPlatformItem::platforms();
    m_positions = CrossPlatformPositions::of(AccountManager::instance().isLogin(), int(platforms.size()));
    // The slots start as null, and the steps below must fill each one, because the loop that fills
    // the column adds them without a check. Signed in with 7 platforms there are 10: the header at
    // 0, the device row at 1, the title at 2 and the platforms at 3 to 9.
    m_items.resize(m_positions.count);
    m_items[0] = new CrossPlatformHeader(body);
    // Signed out, deviceRow is -1 and must not be used as an index; the later positions have
    // already moved up by one.
    if (m_positions.deviceRow >= 0) {
        m_items[m_positions.deviceRow] = iconRow(
            ServerHostConfig::getResUrl(QStringLiteral("app/setting_loginrecord.svg")),
            S::login_record_manage(), std::nullopt, [this] { LoginRecordManagePage::start(this); },
            QMargins(kSide, 0, kSide, 0), body);
    }
    auto* group = new QWidget(body);
    auto* groupLine = new QHBoxLayout(group);
    groupLine->setContentsMargins(kSide, 24, kSide, 8);
    auto* groupTitle = new QLabel(S::cross_platform_platform_group(), group);
    groupTitle->setTextFormat(Qt::PlainText);
    applyTextStyle(groupTitle, ThemeHelper::currentTheme().bodySmall);
    groupLine->addWidget(groupTitle);
    m_items[m_positions.groupTitle] = group;
    for (int i = 0; i < platforms.size(); ++i) {
        const CrossPlatformItem item = platforms.at(i);
        // The handler keeps its own copy of the item, since the list of platforms is a local that
        // is gone by the time of a tap.
        m_items[m_positions.firstPlatform + i] = iconRow(
            item.getIcon(), item.name, item.description, [this, item] { openPlatform(this, item); },
            QMargins(kSide, 0, kSide, kSide), body);
    }
    for (QWidget* item : std::as_const(m_items))
        column->addWidget(item);
    column->addStretch();
    // On a wide window the cards and rows keep to a readable column.
    m_scroll->setWidget(new ReadableColumn(body));
    body->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
}

// The range check also covers deviceRow when signed out: passing its -1 gives null.
QWidget* CrossPlatformPage::itemAt(int position) const
{
    return position >= 0 && position < m_items.size() ? m_items.at(position) : nullptr;
}

QAbstractScrollArea* CrossPlatformPage::primaryScrollArea() const
{
    return m_scroll;
}

// Static, so it needs no page: everything it uses comes in through the arguments. The context
// matters only for an address; the toast does without it.
void CrossPlatformPage::openPlatform(QWidget* context, const CrossPlatformItem& item)
{
    if (item.linkIsAddress())
        OutsideLink::open(context, item.link);
    else
        toast(item.link, kToastMs);
}

} // namespace zv
