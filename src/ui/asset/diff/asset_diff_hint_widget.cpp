/*
 * Lays out a tips card as one column: a bold heading beside a close button, an explanatory text, a
 * second heading and two bullet lines. The child widgets sit on top of a rounded background and
 * border that paintEvent draws. A click on the button only runs the callback given to the
 * constructor, so hiding the card and remembering that it was closed are left to the host.
 */
#include "ui/asset/diff/asset_diff_hint_widget.h"

#include "i18n/s.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kDiffHintBodySize = 13;
constexpr double kDiffHintLineHeight = 1.5;

// Gives a label the body size, colour and wrapping. Font and palette are copied, changed and set
// back, because Qt's getters don't let the label's own values be edited in place.
void applyDiffHintBody(QLabel* label)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QFont font = label->font();
    font.setPixelSize(kDiffHintBodySize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.bodyLarge.color);
    label->setPalette(palette);
    label->setWordWrap(true);
}

QLabel* diffHintBold(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The dot of a bullet line: 4 by 4 with round corners, centred in the
// height of the first text line.
class DiffHintBulletDot final : public QWidget
{
public:
    explicit DiffHintBulletDot(QWidget* parent) : QWidget(parent)
    {
        // 13 * 1.5 + 0.5 truncates to 20, so the widget is 20 high and paintEvent puts the top of
        // the dot at (20 - 4) / 2 = 8. The row aligns this widget to the top, which keeps the dot
        // at the first line when the text wraps.
        setFixedSize(4, int(kDiffHintBodySize * kDiffHintLineHeight + 0.5));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath dot;
        dot.addRoundedRect(QRectF(0, (height() - 4) / 2.0, 4, 4), 2, 2);
        p.fillPath(dot, ThemeHelper::currentTheme().bodyLarge.color);
    }
};

} // namespace

AssetDiffHintWidget::AssetDiffHintWidget(std::function<void()> onClose, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetDiffHintWidget"));
    auto* column = new QVBoxLayout(this);
    // The top margin is 16 + 12 = 28 because paintEvent leaves the first 12 pixels outside the
    // card. Both places use kTopSpace and must change together.
    column->setContentsMargins(kPadding, kPadding + kTopSpace, kPadding, kPadding);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->addWidget(diffHintBold(S::common_tips(), this), 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("assetDiffHintClose"));
    close->setAutoRaise(true);
    close->setToolTip(S::common_close());
    close->setIconSize(QSize(16, 16));
    close->setFixedSize(24, 24);
    // Gathers what depends on the theme, the icon's tint and the round background, so the same
    // code serves the first paint and the watcher. It captures the button by value because it
    // outlives the constructor.
    const auto paintClose = [close] {
        const ThemeData& now = ThemeHelper::currentTheme();
        close->setIcon(KitIcon::icon(KitIcon::Kind::Close, now.hintColor, 16));
        close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 12px; background: %1; }")
                                 .arg(now.canvasColor.name()));
    };
    paintClose();
    new ThemeChangeWatcher(close, paintClose);
    // The callback is copied into the connection. It is tested first because calling an empty
    // std::function throws.
    connect(close, &QToolButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
    m_close = close;
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    column->addSpacing(8);
    auto* hint = new PlainLabel(S::asset_money_diff_hint(), this);
    applyDiffHintBody(hint);
    column->addWidget(hint);
    column->addSpacing(12);
    column->addWidget(diffHintBold(S::common_option(), this));
    column->addSpacing(8);
    column->addWidget(buildBullet(S::asset_money_diff_not_hint()));
    column->addWidget(buildBullet(S::asset_money_diff_yes_hint()));
}

QWidget* AssetDiffHintWidget::buildBullet(const QString& text)
{
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new DiffHintBulletDot(line), 0, Qt::AlignTop);
    auto* label = new PlainLabel(text, line);
    applyDiffHintBody(label);
    row->addWidget(label, 1, Qt::AlignTop);
    m_bullets << label;
    return line;
}

void AssetDiffHintWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps it inside the
    // widget, where it would otherwise be cut at the edges.
    const QRectF card = QRectF(rect()).adjusted(0.5, kTopSpace + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, kCorner, kCorner);
    p.fillPath(path, theme.cardColor);
    p.setPen(QPen(theme.dividerColor, 1));
    p.drawPath(path);
}

} // namespace zv
