/*
 * Builds a log entry's card once, in the constructor; no method updates it, so a changed entry
 * needs a new widget. Colours come from the theme in use at that moment, and the badge also
 * registers a watcher that styles it again after a theme change.
 */
#include "ui/userlog/user_log_item.h"

#include "core/shared_functions.h"
#include "ui/kit/display/breakable_text.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

UserLogItemWidget::UserLogItemWidget(int index, const UserLog& log, QWidget* parent) : TapSurface(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    setFill(theme.cardColor);
    setCorners(CornerRadii::all(8));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_badge = new PlainLabel(QString::number(index + 1), this);
    m_badge->setObjectName(QStringLiteral("userLogBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    // The number is written in the card's colour: the light card's white is
    // no text colour a new theme could map, so the badge is styled again.
    const auto styleBadge = [badge = m_badge] {
        // Read anew on each run, since the watcher calls this long after the constructor has
        // returned; the badge pointer is captured by value for the same reason.
        const ThemeData& now = ThemeHelper::currentTheme();
        applyTextStyle(badge, TextStyle{now.cardColor, 10, QFont::Bold});
        badge->setStyleSheet(
            QStringLiteral("QLabel{background:%1;color:%2;border-radius:3px;padding:1px 6px;}")
                .arg(now.hintColor.name(QColor::HexArgb), now.cardColor.name(QColor::HexArgb)));
    };
    styleBadge();
    // The watcher reports only later changes, hence the direct call before it. It is a child of
    // the badge and is deleted with it.
    new ThemeChangeWatcher(m_badge, styleBadge);
    first->addWidget(m_badge);
    m_time = new PlainLabel(timeText(log.time), this);
    m_time->setObjectName(QStringLiteral("userLogTime"));
    applyTextStyle(m_time, buildHintTextStyle());
    first->addWidget(m_time, 1);
    column->addLayout(first);
    // A missing and an empty tag are treated alike: no label is made and m_tag stays null.
    if (log.tag && !log.tag->isEmpty()) {
        m_tag = new PlainLabel(QLatin1Char('#') + *log.tag, this);
        m_tag->setObjectName(QStringLiteral("userLogTag"));
        applyTextStyle(m_tag, TextStyle{theme.bodyMedium.color, theme.bodyMedium.size, QFont::Bold});
        column->addWidget(m_tag);
    }
    m_message = new PlainLabel(breakableText(log.message), this);
    m_message->setObjectName(QStringLiteral("userLogMessage"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    // The tap handler keeps its own copy, as log may be gone by then, and copies the original
    // message, not the label's breakableText result.
    const QString message = log.message;
    setOnTap([message] { copyToClipboard(message); });
}

QString UserLogItemWidget::timeText(qint64 timeMs)
{
    // Integer division drops the milliseconds, so 1999 gives second 1. The result is in local
    // time.
    return QDateTime::fromSecsSinceEpoch(timeMs / 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace zv
