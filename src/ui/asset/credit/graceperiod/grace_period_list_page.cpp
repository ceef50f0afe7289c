/*
 * Lists the cards with their interest-free days and, in setting mode, lets the user choose which
 * cards count or turn the feature off. loadList() fills m_rows once, and from then on the page is
 * drawn only by rebuild(), which throws the whole body away and makes it again from m_rows,
 * m_settingMode and m_switchOn. Handlers therefore change those fields first and rebuild
 * afterwards. Card choices stay in m_rows until saveConfigs() stores them, whereas turning the
 * feature off takes effect from the confirmation dialog. Both tell GracePeriodState, which the
 * entry in the asset list draws from.
 */
#include "ui/asset/credit/graceperiod/grace_period_list_page.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/responsive.h"
#include "db/asset_dao.h"
#include "db/grace_period_disable_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/credit/graceperiod/grace_period_state.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/content_scroll_area.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// Pads with a zero to two digits, so 5 becomes "05" and 12 stays "12".
QString graceTwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString graceDaysText(int days)
{
    return QString::number(days) + S::common_money_space() + S::register_day_suffix();
}

// The bar under the list, with a thin line over it.
class GraceSettingBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintDivider(p, rect(), false);
    }
};

} // namespace

GracePeriodListPage::GracePeriodListPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("GracePeriodListPage"));
    setAutoFillBackground(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setMinimumWidth(360);
}

void GracePeriodListPage::initState()
{
    QPointer<GracePeriodListPage> self(this);
    // Loading waits for the next turn of the event loop, when the page can already sit in its
    // window; rebuild() reads the window's size for the bottom bar. Until then m_rows is unset and
    // the page has no body.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadList();
    });
}

// The stored pay date is either a day of the month or a number of days after the statement day,
// and both are shown as a day of the month. With statement day 25 and 20 days, in April, the
// statement closes on 25 April and payment falls on 15 May, so the text shows 25 and 15. The month
// matters: the same card in May gives 14 June.
QString GracePeriodListPage::getStateDate(int stateDay, const std::optional<QString>& payDate)
{
    int payDay = CreditInfo::getPayDateInt(payDate);
    if (CreditInfo::isLaterPayDate(payDate)) {
        const QDate today = Clock::instance().now().date();
        // Counting on from the first keeps the date valid in short months: day 31 in April becomes
        // 1 May, where a QDate made from day 31 directly would be invalid.
        const QDate close = QDate(today.year(), today.month(), 1).addDays(stateDay - 1);
        payDay = close.addDays(payDay).day();
    }
    return S::account_state_date_short() + S::common_money_space() + graceTwoDigits(stateDay) +
           QLatin1Char(' ') + S::account_pay_date_short() + S::common_money_space() + graceTwoDigits(payDay);
}

// Each branch sets m_rows, to an empty list if the feature is off or the read fails, because
// rebuild() draws nothing while it is unset.
void GracePeriodListPage::loadList()
{
    if (GracePeriodState::instance().switchOn()) {
        const DbResult<QList<GracePeriod>> loaded = AssetDao().loadGracePeriodList();
        m_rows = loaded.ok() ? loaded.value() : QList<GracePeriod>();
    } else {
        m_rows = QList<GracePeriod>();
    }
    rebuild();
}

// Gives positions in m_rows and not copies of the rows, so a row keeps its index whichever rows
// are filtered out. With the first of three cards disabled the list shows 1 and 2, and setting
// mode shows 0, 1 and 2.
QList<int> GracePeriodListPage::shownRowIndexes() const
{
    QList<int> shown;
    if (!m_rows)
        return shown;
    for (int i = 0; i < m_rows->size(); ++i) {
        if (m_settingMode || m_rows->at(i).remindEnabled)
            shown << i;
    }
    return shown;
}

void GracePeriodListPage::enterSettingMode()
{
    m_settingMode = true;
    rebuild();
}

// Changes only the copy in m_rows; closing the page without confirming leaves the stored settings
// as they were.
void GracePeriodListPage::toggleRow(int index)
{
    if (!m_settingMode || !m_switchOn || !m_rows || index < 0 || index >= m_rows->size())
        return;
    GracePeriod& row = (*m_rows)[index];
    row.remindEnabled = !row.remindEnabled;
    // The check box or row that called us goes with the rebuild.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void GracePeriodListPage::onSwitchChanged(bool on)
{
    // The page is redrawn with every box empty and inactive while the dialog asks. closeConfirm()
    // then either makes the change real or sets the flag back.
    m_switchOn = on;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
    if (!on)
        closeConfirm();
}

// Only the exceptions are stored: of three cards with one unchecked, a single GracePeriodDisable
// is written, and a card without an entry counts as enabled.
void GracePeriodListPage::saveConfigs()
{
    QList<GracePeriodDisable> disabled;
    if (m_rows) {
        for (const GracePeriod& row : *m_rows) {
            if (!row.remindEnabled)
                disabled << GracePeriodDisable(row.asset.assetId);
        }
        // Nothing is written for an empty list, so a list that came up empty after a failed read
        // does not touch the stored choices.
        if (!m_rows->isEmpty()) {
            const DbResult<void> saved = GracePeriodDisableDao().saveAll(disabled, true);
            // A failed write is only logged; the page still leaves setting mode and goes on
            // showing the choices held in m_rows.
            if (!saved.ok())
                qWarning() << "grace period settings not stored:" << saved.error();
        }
    }
    // Sent after the write, so listeners that read the settings again find the new ones.
    EventBus::eventBus().sendEvent(QStringLiteral("grace_period.refresh"));
    m_settingMode = false;
    // Queued because the confirm button that called this belongs to the body that rebuild()
    // removes.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
    // Reloads the shared state directly as well, so it is renewed even when no listener for the
    // event is alive.
    GracePeriodState::instance().reload();
}

// The switch already stands at off when this opens, so the dialog has to end in one of its two
// answers; that is why a click beside it does not dismiss it. The callbacks hold a QPointer
// because the page may be gone by the time one of them runs.
void GracePeriodListPage::closeConfirm()
{
    QPointer<GracePeriodListPage> self(this);
    DialogReactOptions options;
    options.barrierDismissible = false;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    options.confirmCallback = [self] {
        if (!self)
            return;
        self->m_switchOn = false;
        AccountManager& account = AccountManager::instance();
        // The account's setting is updated only when someone is logged in; the local switch below
        // is turned off in either case.
        if (account.isLogin()) {
            QCoro::Task<APIResult> call =
                UserAPI().updateConfig(account.userId(), QJsonObject{{QStringLiteral("graceperiod"), false}});
            // The request runs on its own: neither the local change nor closing the page waits for
            // its result.
            startTask(std::move(call));
        }
        GracePeriodState::instance().setSwitchOn(false);
        PageNavigator::maybePop(self);
    };
    options.cancelCallback = [self] {
        if (!self)
            return;
        // The choices in m_rows were not touched by the switch, so the check boxes come back as
        // they were. The call comes from the dialog and not from a widget in the body, so it can
        // rebuild directly.
        self->m_switchOn = true;
        self->rebuild();
    };
    openDialogReact(this, S::common_tips(), S::grace_period_close_hint(), std::move(options));
}

void GracePeriodListPage::showGuide()
{
    QPointer<GracePeriodListPage> self(this);
    openSheet(this, [self](QWidget* sheet) -> QWidget* {
        // Titles and descriptions are matched by index. There is one title more than descriptions,
        // and that last row becomes the link to the help page, so a new text entry has to go
        // before the last title and at the same position in both lists.
        SimpleOptionListSheet::Options options;
        options.options = {S::grace_period_guide_1(), S::grace_period_guide_2(), S::grace_period_guide_4(),
                           S::grace_period_guide_3()};
        options.descriptions = {S::grace_period_guide_1_content(), S::grace_period_guide_2_content(),
                                S::grace_period_guide_4_content()};
        const QStringList titles = options.options;
        const QStringList subtitles = options.descriptions;
        QPointer<QWidget> sheetPtr(sheet);
        // The builder holds copies of both lists, because options is moved into the sheet below
        // and the builder runs outside the scope that made them.
        options.itemBuilder = [titles, subtitles, sheetPtr, self](QWidget* parent, int index) -> QWidget* {
            static const QList<QColor> colours{QColor(0x3792FA), QColor(0x25B87A), QColor(0xF5A623),
                                               QColor(0x8E6CEF)};
            SheetOptionColoredItemWidget::Params params;
            params.title = titles.value(index);
            if (index < subtitles.size())
                params.subTitle = subtitles.at(index);
            // The index wraps round, so a fifth row would start again with the first colour.
            params.color = colours.value(index % colours.size());
            params.isLast = index == titles.size() - 1;
            if (index == titles.size() - 1) {
                params.showArrow = true;
                params.onTap = [sheetPtr, self] {
                    // The page serves as context and not the sheet, which is already being closed
                    // when the link opens. If the page is gone too, the context is null.
                    QWidget* context = self ? static_cast<QWidget*>(self) : nullptr;
                    if (sheetPtr)
                        closeSheet(sheetPtr);
                    GotoHandler::openGoto(context, GotoHandler::helpSiteUrl(kGuidePath));
                };
            }
            return new SheetOptionColoredItemWidget(params, parent);
        };
        return BasePage::create<SimpleOptionListSheet>(std::move(options));
    });
}

void GracePeriodListPage::rebuild()
{
    // The old body leaves the layout at once but is freed later, since rebuild() can run inside a
    // callback of one of its own widgets, such as the settings link that calls enterSettingMode().
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    if (!m_rows)
        return;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("gracePeriodBody"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    // As tall as its rows at the sheet's width (English names and dates
    // wrap to two lines on a phone); it scrolls only when the sheet is given
    // less room.
    auto* scroll = new ContentScrollArea(m_body);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (m_settingMode) {
        ZVListTile::Options tile;
        tile.title = S::grace_period_switch();
        auto* sw = new ZVSwitchWidget(m_switchOn, [this](bool on) { onSwitchChanged(on); });
        sw->setObjectName(QStringLiteral("gracePeriodSwitch"));
        tile.trailing = sw;
        auto* switchRow = new ZVListTile(tile, list);
        switchRow->setBottomLine(0.5);
        rows->addWidget(switchRow);
    }
    // In setting mode this holds every card, so a card that was switched off can be found and
    // enabled again.
    const QList<int> shown = shownRowIndexes();
    for (int index : shown)
        rows->addWidget(buildRow(index));
    // Setting mode gets no hint, because the switch row above is there even without cards.
    if (shown.isEmpty() && !m_settingMode) {
        // An empty list says why: the feature is off, or no card has a
        // grace period to show.
        EmptyListHintWidget::Options empty;
        empty.hint =
            GracePeriodState::instance().switchOn() ? S::common_no_data() : S::grace_period_switched_off();
        auto* hint = new EmptyListHintWidget(empty, list);
        hint->setObjectName(QStringLiteral("gracePeriodEmpty"));
        rows->addSpacing(24);
        rows->addWidget(hint);
        rows->addSpacing(24);
    }
    // Takes up spare height below the rows, so a short list stays at the top.
    rows->addStretch(1);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setContent(list);
    // Only the scroll area stretches; the header above and the bar below keep their height and
    // stay in view.
    column->addWidget(scroll, 1);
    column->addWidget(buildSettingEntry());
    m_column->addWidget(m_body);
}

QWidget* GracePeriodListPage::buildHeader()
{
    // The header and the setting bar take m_body as parent, so rebuild() has to create it before
    // calling their builders.
    auto* header = new QWidget(m_body);
    header->setObjectName(QStringLiteral("gracePeriodHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    auto* title = new PlainLabel(S::grace_period(), header);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title, 1);
    auto* caption = new PlainLabel(S::grace_period_group(), header);
    applyTextStyle(caption, ThemeHelper::currentTheme().bodySmall);
    row->addWidget(caption);
    return header;
}

// The index is a position in m_rows, and the tap handlers keep that number, not a reference to the
// row. rebuild() makes the rows only after m_rows is set, which the at() call relies on.
QWidget* GracePeriodListPage::buildRow(int index)
{
    const GracePeriod& period = m_rows->at(index);
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Made without a parent; adding it to the list's layout in rebuild() gives it one.
    auto* row = new TapSurface;
    row->setObjectName(QStringLiteral("gracePeriodRow"));
    row->setProperty("rowIndex", index);
    row->setBottomLine(0.5);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    // A card without an icon gets no placeholder, so its texts begin at the left margin.
    if (period.asset.icon && !period.asset.icon->isEmpty())
        layout->addWidget(AssetIconWidget::forAsset(period.asset, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Name and dates wrap on a phone; the days at the right end stay whole.
    auto* name = new PlainLabel(period.asset.name, row);
    name->setWordWrap(true);
    texts->addWidget(name);
    // A card without credit details falls back to a default CreditInfo, so the line below the name
    // is still drawn.
    const CreditInfo credit = period.asset.creditInfo.value_or(CreditInfo());
    auto* sub = new PlainLabel(getStateDate(credit.statedate.value_or(0), credit.paydate2), row);
    sub->setWordWrap(true);
    applyTextStyle(sub, theme.bodySmall);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    if (m_settingMode) {
        ZVCheckBox::Options options;
        // With the feature off the box gets no handler and the row no tap.
        if (m_switchOn)
            options.onChanged = [this, index](bool) { toggleRow(index); };
        // The box looks empty while the feature is off, but remindEnabled keeps its value and
        // shows again once the switch is back on.
        auto* box = new ZVCheckBox(m_switchOn && period.remindEnabled, options, row);
        box->setObjectName(QStringLiteral("gracePeriodCheck"));
        layout->addWidget(box);
        if (m_switchOn)
            row->setOnTap([this, index] { toggleRow(index); });
    } else {
        // Today's days come first, then the card's maximum, as in "47 days/56 days".
        auto* days = new PlainLabel(
            graceDaysText(period.currentDays) + QLatin1Char('/') + graceDaysText(period.maxDays), row);
        days->setObjectName(QStringLiteral("gracePeriodDays"));
        layout->addWidget(days);
    }
    return row;
}

// The bar has two forms: in setting mode only the confirm button, which stores the choices and
// leads back to the list, and otherwise the links to the guide and to setting mode.
QWidget* GracePeriodListPage::buildSettingEntry()
{
    auto* bar = new GraceSettingBar(m_body);
    bar->setObjectName(QStringLiteral("gracePeriodSettingBar"));
    auto* layout = new QHBoxLayout(bar);
    const bool phone = Responsive::isMobile(QSizeF(window()->size()));
    layout->setContentsMargins(24, 12, 24, phone ? 20 : 12);
    if (m_settingMode) {
        auto* confirm = new ZVSecondaryButton(
            S::common_confirm(), [this] { saveConfigs(); }, bar);
        confirm->setObjectName(QStringLiteral("gracePeriodConfirm"));
        layout->addWidget(confirm, 1);
        return bar;
    }
    auto link = [bar](const QString& text, const QString& name, std::function<void()> onTap) {
        auto* surface = new TapSurface(bar);
        surface->setObjectName(name);
        surface->setFill(Qt::transparent);
        auto* inner = new QHBoxLayout(surface);
        inner->setContentsMargins(8, 6, 8, 6);
        auto* label = new PlainLabel(text, surface);
        applyTextStyle(label, ThemeHelper::currentTheme().bodySmall);
        // The font is read back after the text style is applied, so the underline is added to the
        // styled font.
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        inner->addWidget(label);
        surface->setOnTap(std::move(onTap));
        return surface;
    };
    layout->addWidget(
        link(S::common_see_more(), QStringLiteral("gracePeriodGuide"), [this] { showGuide(); }));
    layout->addStretch(1);
    layout->addWidget(link(S::grace_period_setting(), QStringLiteral("gracePeriodSettings"),
                           [this] { enterSettingMode(); }));
    return bar;
}

} // namespace zv
