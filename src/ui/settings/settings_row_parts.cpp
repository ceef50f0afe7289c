/*
 * Supplies what settings rows share: keyboard activation and the widgets at their right end.
 * `SettingsRowKeys` filters a row's events and turns the activating keys into `tap`, while the two
 * builders lay their parts from left to right in a box without margins. The boxes are returned
 * without a parent, so the caller must place them in a layout or own them.
 */
#include "ui/settings/settings_row_parts.h"

#include "core/local_auth_kit.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/settings/settings_item_icons.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace zv {

namespace {

constexpr int kLockIconSize = 16;

} // namespace

SettingsRowKeys::SettingsRowKeys(TapSurface* row) : QObject(row), m_row(row)
{
    // Key events go to the widget with focus, so without a focus policy the filter below would see
    // no presses.
    row->setFocusPolicy(Qt::StrongFocus);
    row->installEventFilter(this);
}

bool SettingsRowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_row->tap();
            // Returning true ends the event here, so the row does not handle the same press a
            // second time; other keys go on as usual.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* settingsValueTrailing(const QString& text, QWidget* extra)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!text.isEmpty()) {
        auto* label = new PlainLabel(text, box);
        label->setObjectName(QStringLiteral("trailingText"));
        applyTextStyle(label, buildHintTextStyle());
        row->addWidget(label);
    }
    // The box takes `extra` over and deletes it with itself. An empty text adds no label, so
    // `extra` then stands alone without a leading gap.
    if (extra) {
        extra->setParent(box);
        row->addWidget(extra);
    }
    return box;
}

QWidget* settingsLockIcons(int type)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("lockIcons"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor hint = ThemeHelper::currentTheme().hintColor;
    const auto add = [&](const QString& name) {
        QWidget* icon = SettingsItemIcons::build(name, kLockIconSize, hint, box);
        icon->setObjectName(name);
        row->addWidget(icon);
    };
    // Two separate tests, not a chain: the combined type passes both and shows fingerprint, then
    // password. A type that passes neither leaves just the arrow.
    if (type == LocalAuthKit::Security_Protect_BIO || type == LocalAuthKit::Security_Protect_CODE_BIO)
        add(QStringLiteral("lock_fingerprint"));
    if (type == LocalAuthKit::Security_Protect_CODE || type == LocalAuthKit::Security_Protect_CODE_BIO)
        add(QStringLiteral("lock_password"));
    row->addWidget(buildArrowIndicator(std::nullopt, box));
    return box;
}

} // namespace zv
