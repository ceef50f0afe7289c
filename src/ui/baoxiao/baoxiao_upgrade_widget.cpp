/*
 * Shows a card that explains the conversion of the user's reimbursement data and starts it from a
 * confirm button. The click runs a coroutine that asks the server to convert, stores the success
 * locally, syncs and then informs the owner through the callback. While it waits, a busy flag
 * blocks a second run and a guarded pointer tells whether the card still exists.
 */
#include "ui/baoxiao/baoxiao_upgrade_widget.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "net/api/baoxiao_api.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/kit/process_button.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

BaoxiaoUpgradeWidget::BaoxiaoUpgradeWidget(std::function<void(bool)> onUpgraded, QWidget* parent)
    : QWidget(parent), m_onUpgraded(std::move(onUpgraded))
{
    setObjectName(QStringLiteral("BaoxiaoUpgradeWidget"));
    // Without this a plain child widget leaves its background unpainted, and the card colour set
    // below would not show.
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
    setPalette(bg);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    const auto addText = [this, layout](const QString& text, std::optional<QColor> color) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
        if (color) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, *color);
            label->setPalette(palette);
        }
        layout->addWidget(label);
        return label;
    };
    addText(S::baoxiao_upgrade_title(), std::nullopt)->setObjectName(QStringLiteral("bx_upgrade_title"));
    addText(S::baoxiao_upgrade_msg1(), std::nullopt);
    addText(S::baoxiao_upgrade_msg2(), std::nullopt);
    addText(S::baoxiao_upgrade_msg3(), std::nullopt);
    addText(S::baoxiao_upgrade_msg4(), QColor::fromRgba(kWarningColor))->setObjectName(QStringLiteral("bx_upgrade_warn"));
    layout->addSpacing(8);
    // The click handler holds a guarded pointer, so it does nothing once the card is destroyed.
    QPointer<BaoxiaoUpgradeWidget> self(this);
    m_button = new ProcessButton(S::baoxiao_upgrade_confirm(), [self] {
        if (self)
            startTask(self->startUpgrade());
    });
    m_button->setObjectName(QStringLiteral("bx_upgrade_confirm"));
    layout->addWidget(m_button);
}

QCoro::Task<void> BaoxiaoUpgradeWidget::startUpgrade()
{
    // The flag is set before the first wait, so a second click during the request returns here.
    if (m_busy)
        co_return;
    m_busy = true;
    m_button->setLoading(true);
    QPointer<BaoxiaoUpgradeWidget> self(this);
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    const APIResult result = co_await BaoxiaoAPI().upgradeV2(uid);
    // A successful answer alone is not enough: the data must also be 1, and data that is no number
    // reads as 0.
    const bool upgraded = result.isSuccess() && result.data.toLongLong() == 1;
    if (upgraded) {
        // Stored before anything else: the conversion is done on the server
        // whether or not this card is still shown.
        KV::saveUserBool(kUpgradedKey, true);
        // Awaited before the callback, so the owner hears of the upgrade only after this call has
        // finished.
        co_await DataSyncerV2::instance().startSync();
    }
    // The card may have been destroyed during either wait; no member is touched between them, so
    // one check before the first use is enough.
    if (!self)
        co_return;
    m_busy = false;
    m_button->setLoading(false);
    // Comes last because the callback may remove the card. After a failure it is not called, and
    // the button is ready for another try.
    if (upgraded && m_onUpgraded)
        m_onUpgraded(true);
}

} // namespace zv
