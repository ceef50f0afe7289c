/*
 * Builds the two tinted cards above the platform list and builds them again when the window's
 * width calls for another layout. Show and resize events lead to rebuild(), which compares a key
 * made from the window width with the key it last built for and returns early when they match.
 * Otherwise it replaces m_content, the single widget in the outer layout, and refills m_cards with
 * the new card widgets.
 */
#include "ui/profile/cross_platform_header.h"

#include "core/responsive.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

struct HeaderCard
{
    QString icon;
    QString title;
    QString hint;
    QColor color;
};

// Made anew on each call, so a rebuild picks up the strings that S returns at that moment. The
// colours start opaque, because QColor ignores the alpha byte of a plain RGB number; buildCard()
// sets the opacity.
QList<HeaderCard> headerCards()
{
    return {
        {QStringLiteral("app/crossplatform_intro1v2.svg"), S::cross_platform_intro1_title(),
         S::cross_platform_intro1_hint(), QColor(0xFF6464)},
        {QStringLiteral("app/crossplatform_intro2v2.svg"), S::cross_platform_intro2_title(),
         S::cross_platform_intro2_hint(), QColor(0x25B87A)},
    };
}

// A rounded card filled with its accent colour at a given opacity.
class TintedCard final : public QWidget
{
public:
    TintedCard(const QColor& fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}

protected:
    // Paints only the rounded path, so whatever lies behind the card shows at its corners and
    // through the translucent fill.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(CornerRadii::all(12).path(rect()), m_fill);
    }

private:
    QColor m_fill;
};

QWidget* buildCard(const HeaderCard& card, bool mobile, QWidget* parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* box = new TintedCard(withOpacity(card.color, mobile ? 0.2 : 0.1), parent);
    box->setObjectName(QStringLiteral("crossPlatformCard"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    const int iconSize = mobile ? 32 : 36;
    column->addWidget(
        new NetworkImageWrapper(ServerHostConfig::getResUrl(card.icon), iconSize, iconSize, box));
    column->addSpacing(mobile ? 12 : 8);
    auto* title = new QLabel(card.title, box);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    applyTextStyle(title, {theme.bodyLarge.color, mobile ? theme.bodyLarge.size : 18,
                           mobile ? int(QFont::DemiBold) : int(QFont::Bold)});
    column->addWidget(title);
    auto* hint = new QLabel(card.hint, box);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    applyTextStyle(hint, {theme.bodyMedium.color, theme.bodySmall.size, QFont::Normal});
    column->addWidget(hint);
    // Takes up the spare height when the other card in the row is taller, so icon, title and hint
    // stay at the top.
    column->addStretch();
    return box;
}

} // namespace

CrossPlatformHeader::CrossPlatformHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CrossPlatformHeader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    rebuild();
}

// Both results are cut to whole pixels: a window of 375 gives 375 / 1.8 = 208, one of 390 gives
// 390 / 2.25 = 173.
int CrossPlatformHeader::mobileCardWidth(double windowWidth)
{
    const bool small = windowWidth <= Responsive::kSmallPhoneMaxWidth;
    return int(windowWidth / (small ? 1.8 : 2.25));
}

// The constructor can run before the widget sits in its final window, so the width read there may
// be provisional; the show event measures again.
bool CrossPlatformHeader::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        rebuild();
    return QWidget::event(event);
}

void CrossPlatformHeader::rebuild()
{
    const QSize window = this->window()->size();
    const bool mobile = window.width() < Responsive::kTabletMinWidth;
    // A phone card's width depends on the window, so there each new width needs a rebuild, for
    // example from 360 to 375. Wide layouts share the key -2, which no real width can equal, and
    // stretch through their layout instead.
    const int key = mobile ? window.width() : -2;
    if (m_content && key == m_builtForWidth)
        return;
    m_builtForWidth = key;
    m_mobile = mobile;
    m_cards.clear();
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        // Deletion waits for the event loop because rebuild() can run inside an event being
        // delivered to this widget. The old content is hidden until then, and m_cards was emptied
        // first so that cards() never returns widgets on their way out.
        m_content->deleteLater();
    }
    if (mobile) {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* row = new QWidget(scroll);
        auto* cards = new QHBoxLayout(row);
        cards->setContentsMargins(16, 0, 16, 0);
        cards->setSpacing(16);
        const int width = mobileCardWidth(window.width());
        for (const HeaderCard& card : headerCards()) {
            QWidget* box = buildCard(card, true, row);
            box->setFixedWidth(width);
            m_cards.append(box);
            cards->addWidget(box);
        }
        scroll->setWidget(row);
        // With both scroll bars off the area must be as high as its row. The hint is read after
        // the cards are added, since an empty row would give too small a height.
        scroll->setFixedHeight(row->sizeHint().height());
        m_content = scroll;
    } else {
        auto* row = new QWidget(this);
        auto* cards = new QHBoxLayout(row);
        cards->setContentsMargins(12, 0, 12, 0);
        cards->setSpacing(12);
        for (const HeaderCard& card : headerCards()) {
            QWidget* box = buildCard(card, false, row);
            m_cards.append(box);
            // The equal stretch of 1 gives both cards the same share of the row.
            cards->addWidget(box, 1);
        }
        m_content = row;
    }
    layout()->addWidget(m_content);
}

} // namespace zv
