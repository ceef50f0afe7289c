#include "ui/kit/input/search_widget_in_list.h"

#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace zv {

namespace {
constexpr int kIconSize = 20;
}

SearchWidgetInList::SearchWidgetInList(std::function<void(const QString&)> onChanged, QWidget* parent)
    : SearchWidgetInList(std::move(onChanged), Options(), parent)
{
}

SearchWidgetInList::SearchWidgetInList(std::function<void(const QString&)> onChanged, Options options,
                                       QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("SearchWidgetInList"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(options.margin);

    m_card = new QFrame(this);
    auto* card = m_card;
    card->setObjectName(QStringLiteral("searchCard"));
    outer->addWidget(card);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);

    m_searchIcon = new QLabel(card);
    m_searchIcon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(m_searchIcon);

    m_field = new QLineEdit(card);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(options.hintText);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; background: transparent; padding: 2px 0px; }"));
    m_field->setText(options.text);
    row->addWidget(m_field, 1);

    m_clear = new QToolButton(card);
    m_clear->setObjectName(QStringLiteral("searchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setFixedSize(kIconSize, kIconSize);
    m_clear->setIconSize(QSize(kIconSize, kIconSize));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    row->addWidget(m_clear);
    applyThemeColors();
    // The card and the icons are drawn in colours of the theme.
    new ThemeChangeWatcher(this, [this] { applyThemeColors(); });

    // The card and both icons are in the hint colour of the theme in use,
    // given again when the theme changes.
    const auto paint = [this, card] {
        const QColor hint = ThemeHelper::currentTheme().hintColor;
        QColor bg = hint;
        bg.setAlphaF(0.1);
        card->setStyleSheet(QStringLiteral("#searchCard { background-color: %1; border-radius: 8px; }")
                                .arg(bg.name(QColor::HexArgb)));
        m_searchIcon->setPixmap(KitIcon::pixmap(KitIcon::Kind::Search, hint, kIconSize, devicePixelRatioF()));
        m_clear->setIcon(QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_clear_circle.svg"),
                                                  QSize(kIconSize, kIconSize), devicePixelRatioF(), hint)));
    };
    paint();
    new ThemeChangeWatcher(this, paint);

    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &SearchWidgetInList::reportPending);
    connect(m_field, &QLineEdit::textEdited, this, &SearchWidgetInList::onEdited);
    connect(m_clear, &QToolButton::clicked, this, &SearchWidgetInList::clear);
    setCurrent(options.text.trimmed());
}

void SearchWidgetInList::applyThemeColors()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QColor bg = theme.hintColor;
    bg.setAlphaF(0.1);
    m_card->setStyleSheet(QStringLiteral("#searchCard { background-color: %1; border-radius: 8px; }")
                              .arg(bg.name(QColor::HexArgb)));
    m_searchIcon->setPixmap(
        KitIcon::pixmap(KitIcon::Kind::Search, theme.hintColor, kIconSize, devicePixelRatioF()));
    m_clear->setIcon(QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_clear_circle.svg"),
                                              QSize(kIconSize, kIconSize), devicePixelRatioF(), theme.hintColor)));
}

QString SearchWidgetInList::text() const
{
    return m_field->text();
}

void SearchWidgetInList::setText(const QString& text)
{
    m_field->setText(text);
    setCurrent(text.trimmed());
}

bool SearchWidgetInList::isClearShown() const
{
    return !m_clear->isHidden();
}

void SearchWidgetInList::onEdited(const QString& text)
{
    setCurrent(text);
    // One wait for the latest change: a text typed away and typed again
    // within the wait reports once, not once per wait.
    m_pending = text;
    m_wait.start(m_delayMs);
}

void SearchWidgetInList::reportPending()
{
    if (m_field->text() == m_pending && m_onChanged)
        m_onChanged(m_pending);
}

void SearchWidgetInList::clear()
{
    m_wait.stop();
    setCurrent(QString());
    m_field->clear();
    if (m_onChanged)
        m_onChanged(QString());
}

void SearchWidgetInList::setCurrent(const QString& text)
{
    m_current = text;
    m_clear->setHidden(m_current.isEmpty());
}

} // namespace zv
