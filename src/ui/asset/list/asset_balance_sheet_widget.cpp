/*
 * Builds a tappable card from one month's balance sheet and carries out the user's choice to hide
 * it. The constructor lays everything out once from the sheet it is given, and nothing here
 * updates the labels afterwards, so new figures take a new widget. Hiding runs as a chain: the
 * menu button calls showOptionDialog, its choice calls confirmHide, and the confirming answer
 * calls the static hideModule. That last step needs no card, because the card may be gone by the
 * time the user answers.
 */
#include "ui/asset/list/asset_balance_sheet_widget.h"

#include "core/core_hooks.h"
#include "core/format_money.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"
#include "ui/asset/list/balance_sheet_entry_percent_widget.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kMenuIconSize = 20;

// One name serves both the locally stored switch and the key sent to the server, so the two stay
// in step.
const QString kSwitchName = QStringLiteral("assetrecord");

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

// The id is taken by value so that the coroutine owns it while suspended; a reference to the
// temporary that hideModule passes would dangle after the first suspension.
QCoro::Task<void> postSwitchOff(QString uid)
{
    QJsonObject switches;
    switches.insert(kSwitchName, 0);
    co_await UserAPI().updateConfig(uid, switches);
}

} // namespace

AssetBalanceSheetWidget::AssetBalanceSheetWidget(const BalanceSheet& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("AssetBalanceSheetWidget"));
    // With the switch off no child is created: the card, label, bar and menu pointers all stay
    // null, which is what isShown() tests, and the zero height takes no room in the list.
    if (!HomeState::instance().balanceSheetSwitch()) {
        setFixedHeight(0);
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    outer->setSpacing(0);
    m_card = new TapSurface(this);
    m_card->setObjectName(QStringLiteral("balanceSheetCard"));
    m_card->setFill(theme.cardColor);
    m_card->setCorners(buildOptionBg());
    m_card->setOnTap([this] { openTrend(); });
    outer->addWidget(m_card);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 0, 8, 0);
    auto* title = new PlainLabel(S::asset_balance_sheet_title(), m_card);
    applyTextStyle(title, TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
    titleRow->addWidget(title, 1);
    auto* menu = new QToolButton(m_card);
    menu->setObjectName(QStringLiteral("balanceSheetMenu"));
    menu->setAutoRaise(true);
    menu->setCursor(Qt::PointingHandCursor);
    menu->setFocusPolicy(Qt::NoFocus);
    menu->setToolTip(S::asset_balance_sheet_entry_hide_title());
    // The hint colour is baked into the pixmap, so the icon is drawn now and again by the watcher
    // on a theme change. The lambda asks for the current theme itself; the colours read at
    // construction would be out of date by then.
    const auto paintMenu = [menu] {
        const QPixmap dots = KitIcon::pixmap(KitIcon::Kind::More, ThemeHelper::currentTheme().hintColor,
                                             kMenuIconSize, menu->devicePixelRatioF());
        menu->setIcon(QIcon(dots.transformed(QTransform().rotate(90))));
    };
    paintMenu();
    new ThemeChangeWatcher(menu, paintMenu);
    menu->setIconSize(QSize(kMenuIconSize, kMenuIconSize));
    menu->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(menu, &QToolButton::clicked, this, [this] { showOptionDialog(); });
    m_menu = menu;
    titleRow->addWidget(menu, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    // The bar and the percentage label are fed from this one value, so they cannot disagree.
    const double ratio = debtRatio(sheet.assetTotal(), sheet.liabilityTotal());
    m_bar = new BalanceSheetEntryPercentWidget(ratio, m_card);
    auto* barBox = new QVBoxLayout;
    barBox->setContentsMargins(16, 12, 16, 12);
    barBox->addWidget(m_bar);
    column->addLayout(barBox);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 0, 16, 0);
    line->setSpacing(0);
    m_count = new PlainLabel(countText(sheet), m_card);
    m_count->setObjectName(QStringLiteral("balanceSheetCount"));
    applyTextStyle(m_count, theme.bodySmall);
    line->addWidget(m_count, 1);
    auto* caption = new PlainLabel(S::debt_ratio(), m_card);
    applyTextStyle(caption, theme.bodySmall);
    line->addWidget(caption);
    line->addSpacing(4);
    m_ratio = new PlainLabel(ratioText(ratio), m_card);
    m_ratio->setObjectName(QStringLiteral("balanceSheetRatio"));
    applyTextStyle(m_ratio, buildMoneyBoldText());
    line->addWidget(m_ratio);
    column->addLayout(line);
}

double AssetBalanceSheetWidget::debtRatio(double assetTotal, double liabilityTotal)
{
    // Liabilities are expected as a negative total. The negated test sends zero, a positive total
    // and NaN alike to 0. With assets of 2000 and liabilities of -500 the result is 0.25; with
    // assets of 400 it is 1.25.
    if (!(liabilityTotal < 0))
        return 0;
    if (assetTotal > 0)
        return -liabilityTotal / assetTotal;
    // Dividing by assets of zero or less would give infinity or a negative ratio, so debts without
    // assets count as 1, shown as 100 percent.
    return 1;
}

QString AssetBalanceSheetWidget::countText(const BalanceSheet& sheet)
{
    return QString::number(sheet.assetCount()) + S::asset_summary_count_1() + QStringLiteral(" | ") +
           QString::number(sheet.liabilityCount()) + S::asset_summary_count_2();
}

QString AssetBalanceSheetWidget::ratioText(double ratio)
{
    return formatMoney(ratio * 100) + QLatin1Char('%');
}

void AssetBalanceSheetWidget::openTrend()
{
    // The hook, when set, receives the whole sheet; the named page gets only the sheet's time.
    if (openAssetTrend)
        openAssetTrend(this, m_sheet);
    else
        NamedPages::open(this, PageNames::kAssetTrend,
                         {{QStringLiteral("time"), m_sheet.timeInSec}});
}

DialogOverlay* AssetBalanceSheetWidget::showOptionDialog()
{
    // Callers must expect null here: without a login no dialog is opened.
    if (!AccountManager::instance().checkLogin())
        return nullptr;
    // The list may replace this card while the dialog is open, so the choice holds a guarded
    // pointer and does nothing once the card is gone.
    QPointer<AssetBalanceSheetWidget> self(this);
    SimpleChoice hide;
    hide.text = S::asset_balance_sheet_entry_hide_title();
    hide.onPressed = [self] {
        if (self)
            self->confirmHide();
    };
    return showSimpleChoiceDialog(this, S::asset_balance_sheet_title(), std::nullopt, {hide});
}

DialogOverlay* AssetBalanceSheetWidget::confirmHide()
{
    auto* message = new PlainLabel(S::asset_balance_sheet_entry_hide_msg1() + QLatin1Char('\n') +
                                   S::asset_balance_sheet_entry_hide_msg2());
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    applyTextStyle(message, ThemeHelper::currentTheme().bodyMedium);
    DialogReactOptions options;
    options.messageWidget = message;
    options.confirmText = S::common_confirm();
    // The card goes with the switch, so the answer must not need it.
    options.confirmCallback = [] { hideModule(); };
    return openDialogReact(this, S::common_tips(), QString(), std::move(options));
}

void AssetBalanceSheetWidget::hideModule()
{
    // This is the switch the constructor reads, so a card built from here on comes out empty.
    HomeState::instance().setBalanceSheetSwitch(false);
    UserApiConfigs::updateUserSwitch(kSwitchName, 0);
    // The module stays hidden here whatever the server answers.
    startTask(postSwitchOff(currentUserId()));
}

} // namespace zv
