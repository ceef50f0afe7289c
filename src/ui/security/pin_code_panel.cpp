/*
 * Lays out ten digit buttons and reports each click as a one-character string. The panel keeps no
 * record of what was pressed; counting and comparing digits is left to the owner of the callback.
 */
#include "ui/security/pin_code_panel.h"

#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QPushButton>

namespace zv {

PinCodePanel::PinCodePanel(std::function<void(const QString&)> onKey, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PinCodePanel"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QString style = QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:pressed { background: %2; border-radius: 8px; }")
                              .arg(theme.hintColor.name(), theme.dividerColor.name());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 0, 16, 0);
    grid->setSpacing(4);
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        auto* key = new QPushButton(digit, this);
        key->setObjectName(QStringLiteral("pin_key_") + digit);
        key->setFlat(true);
        // Keys never take the focus, so after a click the keyboard still types into the widget
        // that holds the keypad.
        key->setFocusPolicy(Qt::NoFocus);
        key->setCursor(Qt::PointingHandCursor);
        key->setMinimumHeight(52);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = key->font();
        f.setPointSize(18);
        key->setFont(f);
        key->setStyleSheet(style);
        connect(key, &QPushButton::clicked, this, [onKey, digit] {
            if (onKey)
                onKey(digit);
        });
        // Digits 1 to 9 fill three rows from the left: 5 gives row 4 / 3 = 1 and column 4 % 3 = 1,
        // the centre. The formula does not fit 0, which goes in the middle of the fourth row.
        if (d == 0)
            grid->addWidget(key, 3, 1);
        else
            grid->addWidget(key, (d - 1) / 3, (d - 1) % 3);
    }
}

} // namespace zv
