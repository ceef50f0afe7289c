/*
 * Reports what is typed once the typing pauses, and draws its own line under the field. Each
 * change of the text starts its own timer in onChanged, and a timer whose text is out of date does
 * nothing. The line follows the focus of the inner field: eventFilter sees the focus change there
 * and asks for a repaint, and paintEvent reads the focus afresh.
 */
#include "ui/asset/asseticon/search_bank_input_widget.h"

#include "i18n/s.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace zv {

SearchBankInputWidget::SearchBankInputWidget(std::function<void(const QString& text)> onSearch,
                                             QWidget* parent)
    : QWidget(parent), m_onSearch(std::move(onSearch))
{
    setObjectName(QStringLiteral("SearchBankInputWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(4);
    m_icon = new QLabel(this);
    // Reads the theme on each run, because the watcher calls it again when the theme changes.
    const auto paintIcon = [this] {
        m_icon->setPixmap(KitIcon::pixmap(KitIcon::Kind::Search, ThemeHelper::currentTheme().hintColor, kIconSize,
                                          devicePixelRatioF()));
    };
    paintIcon();
    new ThemeChangeWatcher(m_icon, paintIcon);
    m_icon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(m_icon);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchBankField"));
    m_field->setFrame(false);
    m_field->setMaxLength(kMaxLength);
    m_field->setPlaceholderText(S::common_search());
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, theme.scheme.secondary);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, theme.hintColor);
    m_field->setPalette(palette);
    // The line under the field is ours: no frame or line of the style.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
                               .arg(theme.scheme.secondary.name()));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::textChanged, this, &SearchBankInputWidget::onChanged);
    // The done key ends the typing; the search follows the text anyway.
    connect(m_field, &QLineEdit::returnPressed, m_field, &QLineEdit::clearFocus);
}

double SearchBankInputWidget::underlineHeight() const
{
    return m_field->hasFocus() ? 1.0 : 0.5;
}

void SearchBankInputWidget::onChanged(const QString& text)
{
    QPointer<SearchBankInputWidget> self(this);
    // Earlier timers are not stopped: with "b", "ba" and "ban" typed at 0, 80 and 160 ms, those
    // firing at 200 and 280 ms find "ban" in the field and stop, and the one at 360 ms searches.
    // Only the field's text is trimmed here, so a changed text of "ban " does not equal it and is
    // not searched.
    QTimer::singleShot(kWaitMs, this, [self, text] {
        if (!self || self->m_field->text().trimmed() != text)
            return;
        if (self->m_onSearch)
            self->m_onSearch(text);
    });
}

bool SearchBankInputWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The focus belongs to the field, so this widget has to ask for its own repaint; the event
    // still goes on to the field.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void SearchBankInputWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool focused = m_field->hasFocus();
    // In logical pixels: 0.5 without focus becomes max(0.5, 1.0) = 1 at ratio 1 and stays 0.5, one
    // device pixel, at ratio 2.
    const double h = underlineHeight();
    QPainter p(this);
    // Half a pixel still shows as one device pixel on a screen of ratio 1.
    const double device = std::max(h, 1.0 / devicePixelRatioF());
    p.fillRect(QRectF(0, height() - device, width(), device), focused ? theme.scheme.secondary : theme.dividerColor);
}

} // namespace zv
