/*
 * Builds the card that signed-out screens show in place of their data: a grid of tips from a fixed
 * table, a sign-in button, a button that opens the bill editor, and a footnote. Everything is laid
 * out once in the constructor, with sizes picked from the window at that moment. The card widget
 * holds the contents, while its rounded background is painted by the outer widget from the card's
 * geometry.
 */
#include "ui/account/login_tips_widget.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/account/account_page_helpers.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace zv {

namespace {

// The texts are function pointers, so they are fetched when a widget is built and not when the
// static table is initialised.
struct Tip
{
    const char* icon;
    QString (*title)();
    QString (*hint)();
};

// The table order is the order on the card. Icons belong to their row and not to their file name:
// ic_tip_cloud.svg stands beside the offline text.
const Tip kTips[] = {
    {"assets/icons/ic_tip_import.svg", &S::login_tip_cloud, &S::login_tip_cloud_hint},
    {"assets/icons/ic_tip_cloud.svg", &S::login_tip_offline, &S::login_tip_offline_hint},
    {"assets/icons/ic_tip_asset.svg", &S::asset_title, &S::login_tip_asset_hint},
    {"assets/icons/ic_tip_statistics.svg", &S::statistics_title, &S::login_tip_stat_hint},
};

// Judges the top-level window and not the widget, which has no final size during construction. A
// widget without a parent is its own window, so its own size counts then.
bool onSmallPhone(const QWidget* widget)
{
    const QWidget* window = widget->window();
    return window && Responsive::isSmallPhone(QSizeF(window->size()));
}

} // namespace

LoginTipsWidget::LoginTipsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginTipsWidget"));
    // Read once: a later resize of the window changes neither the icon size nor the presence of
    // the welcome line.
    const bool small = onSmallPhone(this);
    const int iconSize = small ? 24 : 32;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    // This stretch and the equal one after the card keep it vertically centred.
    outer->addStretch(1);
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("loginTipsCard"));
    m_card->setMaximumWidth(520);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    if (small)
        column->addWidget(buildWelcomeLine(m_card));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    int row = 0;
    for (const Tip& tip : kTips) {
        auto* icon = new QLabel(m_card);
        // Rendered at the screen's pixel ratio so that the icon stays sharp; the label's fixed
        // size below is in logical pixels.
        icon->setPixmap(SvgPicture::render(QString::fromLatin1(tip.icon), QSize(iconSize, iconSize), devicePixelRatioF()));
        icon->setFixedSize(iconSize, iconSize);
        // A tip takes two grid rows, with its icon spanning both. The second tip, for example,
        // starts at row 2: title in row 2, hint in row 3, icon across the two.
        grid->addWidget(icon, row, 0, 2, 1, Qt::AlignTop);
        auto* title = new PlainLabel(tip.title(), m_card);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        grid->addWidget(title, row, 1);
        auto* hint = new PlainLabel(tip.hint(), m_card);
        hint->setWordWrap(true);
        applyTextStyle(hint, buildHintTextStyle());
        grid->addWidget(hint, row + 1, 1);
        row += 2;
    }
    // The text column takes the spare width, which leaves the icon column as narrow as its icons.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    auto* login = new ProcessButton(S::login_tip_now(), [this] { NamedPages::open(this, PageNames::kLogin); }, m_card);
    login->setObjectName(QStringLiteral("LoginTipsLoginButton"));
    m_login = login;
    column->addWidget(login);
    auto* tryIt = new ZVSecondaryButton(S::login_tip_try(), [this] { SubmitBillPage::open(this); }, m_card);
    tryIt->setObjectName(QStringLiteral("LoginTipsTryButton"));
    m_try = tryIt;
    column->addWidget(tryIt);
    auto* note = new PlainLabel(S::login_tip_without_login_hint(), m_card);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    applyTextStyle(note, buildHintTextStyle());
    // Screen readers skip the footnote.
    note->setAccessibleName(QString());
    note->setAccessibleDescription(QString());
    column->addWidget(note);
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

void LoginTipsWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // m_card is a direct child, so its geometry is already in this widget's coordinates. The fill
    // lies beneath the card's contents because children are painted after their parent.
    QPainterPath card;
    card.addRoundedRect(QRectF(m_card->geometry()), 12, 12);
    p.fillPath(card, ThemeHelper::currentTheme().cardColor);
}

} // namespace zv
