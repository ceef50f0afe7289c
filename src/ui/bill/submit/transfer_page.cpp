/*
 * Shows the two sides of a transfer, the swap button and the repayment row, and turns clicks on
 * them into calls on TransferState. The constructor builds the widgets, connects the state's
 * signals, fills the rows once and then schedules the first accounts. After that data runs in a
 * circle: a click or a chosen account goes to the state, the state emits changed, and refresh()
 * reads the accounts and the mark back into the widgets. The page stores no account itself, just
 * the id behind each icon, so that an icon is rebuilt when its account changes.
 */
#include "ui/bill/submit/transfer_page.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/kit/base_page.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kIconSize = 24;
constexpr int kRowWidth = 360;

/// The icon of a side: the account's picture in a circle, or an empty
/// circle in the hint colour.
class RowIcon final : public QWidget
{
public:
    explicit RowIcon(const std::optional<Asset>& asset, QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kIconSize, kIconSize);
        if (asset) {
            auto* icon = AssetIconWidget::forAsset(*asset, this);
            icon->setGeometry(rect());
        }
        m_empty = !asset;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_empty)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ThemeHelper::currentTheme().hintColor, 1.2));
        // The inset keeps the outline inside the widget: the 1.2 px pen reaches 0.6 px to either
        // side of its path, so 1 px of room is enough.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    bool m_empty = true;
};

QPixmap swapPicture(const QColor& color)
{
    // The pixmap has 56 x 56 pixels at a ratio of 2, so the coordinates below run in a 28 x 28
    // square and the lines stay sharp on a dense screen.
    const int s = 28;
    QPixmap pm(s * 2, s * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two arrows, down on the left and up on the right.
    p.drawLine(QPointF(10, 5), QPointF(10, 23));
    p.drawPolyline(QList<QPointF>{{6, 19}, {10, 23}, {14, 19}});
    p.drawLine(QPointF(18, 23), QPointF(18, 5));
    p.drawPolyline(QList<QPointF>{{14, 9}, {18, 5}, {22, 9}});
    return pm;
}

} // namespace

TransferPage::TransferPage(BillEditorState& entry, std::optional<qint64> initOutId,
                           std::optional<qint64> initInId, TransferState::OnHuanKuan onHuanKuan,
                           std::optional<Bill> editBill, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transfer_page"));
    // The state keeps `entry` by reference, so the entry must outlive this page, which owns the
    // state as its child.
    m_state = new TransferState(entry, initOutId, initInId, std::move(onHuanKuan), std::move(editBill), this);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto* holder = new QWidget(this);
    // Together with the stretches of 1, 100 and 1 this centres the column: a narrow page gives the
    // holder nearly its whole width, and past 392 px (360 + 32) the rest goes to the sides. With
    // 800 px inside the margins, 204 px are left on either side.
    holder->setMaximumWidth(kRowWidth + 32);
    outer->addStretch(1);
    outer->addWidget(holder, 100);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addStretch(1);

    m_outRow = buildAssetRow(true, m_out);
    column->addWidget(m_outRow);

    auto* swap = new QToolButton(holder);
    swap->setObjectName(QStringLiteral("transfer_swap"));
    swap->setFocusPolicy(Qt::NoFocus);
    swap->setAutoRaise(true);
    swap->setCursor(Qt::PointingHandCursor);
    const auto paintSwap = [swap] { swap->setIcon(QIcon(swapPicture(ThemeHelper::currentTheme().bodyMedium.color))); };
    paintSwap();
    // The arrows are a picture in the theme's text colour: drawn again in the new one's.
    new ThemeChangeWatcher(swap, paintSwap);
    swap->setIconSize(QSize(28, 28));
    swap->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
    connect(swap, &QToolButton::clicked, this, [this] { m_state->switchAsset(); });
    m_swap = swap;
    column->addWidget(swap, 0, Qt::AlignHCenter);

    m_inRow = buildAssetRow(false, m_in);
    column->addWidget(m_inRow);

    m_huanKuanRow = new QWidget(holder);
    m_huanKuanRow->setObjectName(QStringLiteral("transfer_huankuan_row"));
    m_huanKuanRow->setCursor(Qt::PointingHandCursor);
    auto* hk = new QHBoxLayout(m_huanKuanRow);
    hk->setContentsMargins(4, 8, 4, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* title = new QLabel(S::transfer_mark_as_huankuan(), m_huanKuanRow);
    title->setTextFormat(Qt::PlainText);
    title->setFont(FontConfigs::font(theme.bodyMedium.size));
    auto* hint = new QLabel(S::transfer_mark_as_huankuan_hint(), m_huanKuanRow);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(FontConfigs::font(theme.bodySmall.size));
    hint->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(theme.hintColor.name()));
    texts->addWidget(title);
    texts->addWidget(hint);
    hk->addLayout(texts, 1);
    // The switch's new value is ignored: the state flips its own mark and refresh() sets the
    // switch from it, so the row and the switch share one toggle.
    m_switch = new ZVSwitchWidget(
        false, [this](bool) { m_state->toggleIsHuanKuan(); }, m_huanKuanRow);
    hk->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_huanKuanRow->installEventFilter(this);
    column->addWidget(m_huanKuanRow);
    column->addStretch(1);

    connect(m_state, &TransferState::changed, this, [this] { refresh(); });
    connect(m_state, &TransferState::huanKuanTipWanted, this, [this] { showHuanKuanTips(); });
    // Writes to both rows and the switch, so they must exist by now. It draws what the entry holds
    // at this moment; the first accounts come later from the event loop, through the connections
    // made above.
    refresh();
    m_state->scheduleInitialLoad();
}

// Leaves the side's widgets in `row` for refreshRow() to fill. Clicks on the card reach
// eventFilter(), which tells the sides apart by the card's pointer.
QWidget* TransferPage::buildAssetRow(bool isOut, Row& row)
{
    auto* card = new QFrame(this);
    card->setObjectName(isOut ? QStringLiteral("transfer_out_row") : QStringLiteral("transfer_in_row"));
    card->setCursor(Qt::PointingHandCursor);
    card->setFixedHeight(48);
    const ThemeData& theme = ThemeHelper::currentTheme();
    // The object name limits the rule to the card. A QLabel is a QFrame too, so a bare QFrame
    // selector would also draw the border around the amount. The radius of 24 is half the height
    // of 48, which rounds the ends fully.
    card->setStyleSheet(QStringLiteral("QFrame#%1{border:1px solid %2;border-radius:24px;background:%3;}")
                            .arg(card->objectName(), theme.dividerColor.name(), theme.cardColor.name()));
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(14, 0, 16, 0);
    layout->setSpacing(10);
    row.icon = new RowIcon(std::nullopt, card);
    layout->addWidget(row.icon);
    row.name = new ElidedLabel(QString(), card);
    row.name->setFont(FontConfigs::font(theme.bodyMedium.size));
    layout->addWidget(row.name, 1);
    row.money = new QLabel(card);
    row.money->setTextFormat(Qt::PlainText);
    QFont mf = FontConfigs::font(theme.bodyMedium.size);
    mf.setBold(true);
    row.money->setFont(mf);
    layout->addWidget(row.money);
    card->installEventFilter(this);
    return card;
}

void TransferPage::refresh()
{
    refreshRow(m_out, m_state->outAsset(), true);
    refreshRow(m_in, m_state->inAsset(), false);
    m_huanKuanRow->setVisible(m_state->showHuanKuan());
    // These are the two conditions of TransferState::reported(), so the switch shows what the
    // editor is told and is off while the row is hidden.
    m_switch->setValue(m_state->showHuanKuan() && m_state->isHuanKuan());
}

void TransferPage::refreshRow(Row& row, const std::optional<Asset>& asset, bool isOut)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    std::optional<qint64>& shownIcon = isOut ? m_outIconAsset : m_inIconAsset;
    const std::optional<qint64> id = asset ? std::optional<qint64>(asset->assetId) : std::nullopt;
    // A new name or balance leaves the icon alone; another id replaces it. Going from empty to
    // account 7 makes a new icon, and a later refresh with account 7 touches just the texts.
    if (shownIcon != id || !row.icon) {
        auto* fresh = new RowIcon(asset, row.icon->parentWidget());
        // replaceWidget() hands the old layout item to the caller, hence the delete. The old icon
        // widget itself stays alive under the card and has to be removed separately.
        delete row.icon->parentWidget()->layout()->replaceWidget(row.icon, fresh);
        row.icon->deleteLater();
        row.icon = fresh;
        shownIcon = id;
    }
    const QString hint = QStringLiteral("color:%1;").arg(theme.hintColor.name());
    if (asset) {
        row.name->setText(asset->name);
        row.name->setStyleSheet(QString());
        MoneyFormatOptions options;
        options.currencySign = CurrencyHelper::getAssetSign(&*asset);
        row.money->setText(formatMoney(asset->getMoneyWithInstalment(), options));
        row.money->setStyleSheet(QString());
    } else {
        row.name->setText(isOut ? S::from_asset() : S::target_asset());
        row.name->setStyleSheet(QStringLiteral("QLabel{%1}").arg(hint));
        row.money->setText(formatMoney(0.0));
        row.money->setStyleSheet(QStringLiteral("QLabel{%1}").arg(hint));
    }
}

QString TransferPage::nameText(bool isOut) const
{
    return (isOut ? m_out : m_in).name->text();
}

QString TransferPage::moneyText(bool isOut) const
{
    return (isOut ? m_out : m_in).money->text();
}

void TransferPage::showChooseAssetSheet(bool isOut)
{
    // The sheet and the page can go away independently, so the callback holds guarded pointers to
    // both. The sheet closes before the state decides: an account already on the other side is
    // refused with a toast, and the row keeps its old one.
    QPointer<TransferPage> self(this);
    openSheet(this, [self, isOut](QWidget* sheet) -> QWidget* {
        ChooseAssetSheetWidget::Options options;
        options.title = isOut ? S::transfer_choose_out_asset() : S::transfer_choose_in_asset();
        QPointer<QWidget> sheetRef(sheet);
        return BasePage::create<ChooseAssetSheetWidget>(
            [self, sheetRef, isOut](const std::optional<Asset>& asset) {
                if (sheetRef)
                    closeSheet(sheetRef);
                if (self)
                    self->m_state->chooseAsset(asset, isOut);
            },
            options);
    });
}

void TransferPage::showHuanKuanTips()
{
    DialogReactOptions options;
    options.confirmText = S::common_i_see();
    options.withCancel = false;
    openDialogReact(this, S::common_tips(), S::transfer_huankuan_tips(), options);
}

bool TransferPage::eventFilter(QObject* watched, QEvent* event)
{
    // The type test comes first because the cast is valid for mouse events alone. The swap button
    // needs no case here, as it has its own clicked signal.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_outRow || watched == m_inRow) {
            showChooseAssetSheet(watched == m_outRow);
            return true;
        }
        if (watched == m_huanKuanRow) {
            m_state->toggleIsHuanKuan();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
