/*
 * Builds a guide card once, shows or hides it by a stored user flag, and restyles it when the
 * theme changes. The constructor reads the flag and lays out the title, close button and items;
 * dismiss() is the one way the card gets closed, and it writes the flag back.
 */
#include "ui/kit/display/zv_page_guide_widget.h"

#include "core/kv.h"
#include "core/kv_type_error.h"
#include "i18n/s.h"
#include "ui/kit/display/guide_item_dot_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {
constexpr int kCloseIconSize = 16;
constexpr int kClosePadding = 4;
} // namespace

ZVPageGuideWidget::ZVPageGuideWidget(const QString& title, const QString& flagKey, const QStringList& items,
                                     const QMargins& margin, QWidget* parent)
    : QWidget(parent), m_flagKey(flagKey)
{
    setObjectName(QStringLiteral("ZVPageGuideWidget"));
    try {
        // The second argument is the answer for a flag not stored yet. If the stored value has the
        // wrong type, the exception leaves m_shown at its initial true, so the guide shows.
        m_shown = KV::getUserBool(flagKey, true);
    } catch (const KvTypeError& e) {
        qWarning() << "Guide: the flag has the wrong kind:" << e.what();
    }

    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin);
    outer->setSpacing(0);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("guideCard"));
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titleLabel = new PlainLabel(title, m_card);
    titleLabel->setObjectName(QStringLiteral("guideTitle"));
    titleLabel->setWordWrap(true);
    // A copy, so the larger size and bold weight stay out of the theme's shared style.
    TextStyle titleStyle = theme.bodyMedium;
    titleStyle.size += 1;
    titleStyle.weight = QFont::Bold;
    applyTextStyle(titleLabel, titleStyle);
    // The stretch of 1 gives the title all spare width and keeps the button at the right end.
    header->addWidget(titleLabel, 1);

    auto* closeButton = new QToolButton(m_card);
    closeButton->setObjectName(QStringLiteral("guideClose"));
    closeButton->setToolTip(S::common_close());
    closeButton->setCursor(Qt::PointingHandCursor);
    // 16 + 2 * 4 = 24; the style sheet below rounds by half of that, 12, which makes the button a
    // circle.
    const int side = kCloseIconSize + 2 * kClosePadding;
    closeButton->setFixedSize(side, side);
    closeButton->setIconSize(QSize(kCloseIconSize, kCloseIconSize));
    // The card and the close button take the colours of the theme in use,
    // again when it changes.
    const auto paint = [this, closeButton, side] {
        // The theme is fetched again at each call; a reference captured from the constructor could
        // name the colours of the former theme.
        const ThemeData& now = ThemeHelper::currentTheme();
        // The selector names the card by its object name, so the border is not also drawn around
        // the labels inside it.
        m_card->setStyleSheet(
            QStringLiteral("#guideCard { background-color: %1; border: 1px solid %2;"
                           " border-radius: 8px; }")
                .arg(now.cardColor.name(QColor::HexArgb), now.dividerColor.name(QColor::HexArgb)));
        closeButton->setIcon(
            QIcon(KitIcon::pixmap(KitIcon::Kind::Close, now.hintColor, kCloseIconSize, devicePixelRatioF())));
        closeButton->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: none;"
                                                  " border-radius: %2px; padding: %3px; }")
                                       .arg(now.canvasColor.name(QColor::HexArgb))
                                       .arg(side / 2)
                                       .arg(kClosePadding));
    };
    paint();
    // The first paint() sets the present colours, and the watcher gets the same function for later
    // changes.
    new ThemeChangeWatcher(this, paint);
    // Aligned to the top, the button stays beside the first line when a long title wraps.
    header->addWidget(closeButton, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(4);

    const bool dots = items.size() > 1;
    for (const QString& item : items)
        column->addWidget(new GuideItemDotWidget(item, dots, m_card));

    outer->addWidget(m_card);
    m_card->setVisible(m_shown);
    connect(closeButton, &QToolButton::clicked, this, &ZVPageGuideWidget::dismiss);
}

void ZVPageGuideWidget::dismiss()
{
    // Only the card is hidden, not this widget, so the outer margins go on taking their space.
    m_shown = false;
    m_card->hide();
    KV::saveUserBool(m_flagKey, false);
}

} // namespace zv
