/*
 * Draws the month header card as a painted background with child widgets for the texts laid over
 * it. A new data list, a new cover and a change reported by the current-book listener all end in
 * rebuild(), which discards the child widgets, makes new ones from the present state and lets
 * loadCover() fetch the picture if its address changed. hasPicture() decides both the text colour
 * and what paintEvent() draws, so the two agree even while the picture is loading. The height
 * follows the width through heightForWidth(), applied in resizeEvent().
 */
#include "ui/home/frames/main_header_widget.h"

#include "core/event_bus.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/book.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "net/currency_helper.h"
#include "net/image/network_image_cache.h"
#include "ui/book/book_list_page.h"
#include "ui/home/current_book_listener.h"
#include "ui/kit/display/default_cover.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Shared by rebuild() and paintEvent(): the bottom line's minimum height and the dark strip
// painted behind it must stay equal, or the text no longer sits centred on the strip.
constexpr double kStripHeight = 36;

bool isLogin()
{
    return AccountManager::instance().isLogin();
}

QString money(double value)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return formatMoney(value, options);
}

// Labels take their text colour from WindowText and buttons from ButtonText, so setting both roles
// lets one helper serve either kind.
void setColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

MainHeaderWidget::MainHeaderWidget(std::shared_ptr<const HomePageDataList> dataList,
                                   std::optional<QString> initCover, bool isPreview, QWidget* parent)
    : QWidget(parent), m_data(std::move(dataList)), m_cover(std::move(initCover)), m_preview(isPreview)
{
    setObjectName(QStringLiteral("MainHeaderWidget"));
    // A card of a list: the list gives the width, the card its height.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A starting height of 12 + 140 = 152; resizeEvent() corrects it once the real width is known.
    setFixedHeight(heightForWidth(347));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kTopMargin, 0, 0);
    outer->setSpacing(0);
    CurrentBookListener::listen(this, [this] { rebuild(); });
    rebuild();
}

MainHeaderWidget::~MainHeaderWidget()
{
    // Drops what the event bus holds under this widget as owner, so no handler is left pointing at
    // a destroyed header.
    EventBus::eventBus().removeOwner(this);
}

void MainHeaderWidget::setDataList(std::shared_ptr<const HomePageDataList> dataList)
{
    m_data = std::move(dataList);
    rebuild();
}

void MainHeaderWidget::setCover(std::optional<QString> cover)
{
    m_cover = std::move(cover);
    rebuild();
}

QString MainHeaderWidget::coverInForce() const
{
    // The order matters: while signed out even a cover given through setCover() is passed over.
    // After that a set cover wins, including an empty string or "-", because only an unset
    // optional falls through to the book's own.
    if (!isLogin())
        return Book::DEFAULT_COVER();
    if (m_cover)
        return *m_cover;
    return BookManager::instance().currentBook().getCover();
}

bool MainHeaderWidget::hasPicture() const
{
    const QString cover = coverInForce();
    return !cover.isEmpty() && cover != QLatin1String("--") && cover != QLatin1String("-");
}

QString MainHeaderWidget::balanceText() const
{
    // Without a data list the amount is a formatted zero, so the card can be shown before the
    // month has loaded.
    return money(m_data ? m_data->getYuE() : 0.0);
}

QString MainHeaderWidget::bottomLineText() const
{
    const double income = m_data ? m_data->totalIncome() : 0.0;
    const double spend = m_data ? m_data->totalSpend() : 0.0;
    return S::month_income() + QStringLiteral(": ") + money(income) + QStringLiteral("  ") +
           S::month_spend() + QStringLiteral(": ") + money(spend);
}

QColor MainHeaderWidget::textColor() const
{
    // Depends on whether a cover is chosen, not on whether it has arrived: the text is already
    // white over the default cover drawn in the meantime.
    return hasPicture() ? QColor(Qt::white) : ThemeHelper::currentTheme().scheme.onSurface;
}

int MainHeaderWidget::heightForWidth(int width) const
{
    // A width of 347 gives 12 + 347 / (347 / 140) = 152. Past the readable width the height stops
    // growing, since the card itself stops widening.
    return kTopMargin + int(std::lround(std::min(width, ReadableColumn::kWidth) / kAspect));
}

QRect MainHeaderWidget::cardRect() const
{
    // On a wide window the card of a phone's proportions would grow half a
    // screen tall with its figures a window's width apart.
    const int w = std::min(width(), ReadableColumn::kWidth);
    return {(width() - w) / 2, kTopMargin, w, height() - kTopMargin};
}

QSize MainHeaderWidget::sizeHint() const
{
    return {347, heightForWidth(347)};
}

void MainHeaderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The card keeps its shape at every width the list gives it.
    const int wanted = heightForWidth(width());
    // Setting the height causes another resize event; the comparison ends the cycle, as the second
    // pass finds the wanted height in place.
    if (height() != wanted)
        setFixedHeight(wanted);
    // Keeps the texts inside the area cardRect() gives to the painting. With 101 spare pixels the
    // left margin is 50 and the right one 51, the same rounding as there.
    const int side = (width() - std::min(width(), ReadableColumn::kWidth)) / 2;
    layout()->setContentsMargins(side, kTopMargin, width() - side - std::min(width(), ReadableColumn::kWidth), 0);
}

void MainHeaderWidget::rebuild()
{
    ++m_builds;
    if (m_content) {
        // The book pill may be handling the click that led here.
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    // The old widgets live on until the event loop deletes them, so the pointers are cleared here;
    // in the preview they stay null.
    m_content = nullptr;
    m_balance = nullptr;
    m_bottom = nullptr;
    m_bookButton = nullptr;
    // Comes before the preview's early return, because the preview shows the cover too.
    loadCover();
    setAccessibleName(QString());
    if (m_preview) {
        update();
        return;
    }
    const QColor color = textColor();
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 14, 16, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* label = new QLabel(S::month_balance(), m_content);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label->setFont(small);
    m_balance = new QLabel(balanceText(), m_content);
    QFont big = m_balance->font();
    big.setPointSize(22);
    big.setBold(true);
    m_balance->setFont(big);
    for (QLabel* text : {label, m_balance}) {
        setColor(text, color);
        texts->addWidget(text);
    }
    top->addLayout(texts);
    top->addStretch(1);
    if (isLogin()) {
        const Book& book = BookManager::instance().currentBook();
        // A missing name and an empty one both fall back to the default book name.
        const QString name = book.name && !book.name->isEmpty() ? *book.name : S::book_default_name();
        m_bookButton = new QToolButton(m_content);
        m_bookButton->setObjectName(QStringLiteral("MainHeaderBookButton"));
        m_bookButton->setText(name + QStringLiteral("  \u203A"));
        m_bookButton->setAccessibleName(S::a11y_book_entry_button());
        m_bookButton->setCursor(Qt::PointingHandCursor);
        QFont font = m_bookButton->font();
        font.setPointSize(12);
        m_bookButton->setFont(font);
        const QColor fill = hasPicture() ? QColor(0, 0, 0, 0x40) : ThemeHelper::currentTheme().dividerColor;
        // The colours are written with their alpha: the fill over a picture becomes #40000000, a
        // quarter-strength black. The plain name() form would drop the alpha and paint the pill
        // solid.
        m_bookButton->setStyleSheet(
            QStringLiteral("QToolButton { border: none; border-radius: 12px; padding: 4px 12px;"
                           " background: %1; color: %2; }")
                .arg(fill.name(QColor::HexArgb), color.name(QColor::HexArgb)));
        connect(m_bookButton, &QToolButton::clicked, this, [this] { BookListPage::start(this); });
        top->addWidget(m_bookButton, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addStretch(1);
    m_bottom = new ElidedLabel(bottomLineText(), m_content);
    // With no bottom margin in either layout, this line rests on the card's lower edge, exactly
    // over the painted strip.
    m_bottom->setMinimumHeight(int(kStripHeight));
    m_bottom->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setColor(m_bottom, color);
    column->addWidget(m_bottom);
    for (QLabel* text : {label, m_balance, static_cast<QLabel*>(m_bottom)})
        text->setAccessibleName(QString());
    // The header carries the balance and the totals as one spoken name, composed again on each
    // rebuild so that it follows the figures.
    setAccessibleName(S::a11y_home_header_image() + QStringLiteral(": ") + S::month_balance() +
                      QLatin1Char(' ') + balanceText() + QLatin1Char(' ') + bottomLineText());
    layout()->addWidget(m_content);
    m_content->show();
    update();
}

void MainHeaderWidget::loadCover()
{
    const QString url = hasPicture() ? coverInForce() : QString();
    // A rebuild for new figures or a new book with the same cover keeps the picture already held,
    // without a flicker or a second load.
    if (url == m_imageUrl)
        return;
    // The address is recorded before loading starts, since the finished load compares against it.
    // The old picture is dropped at once so it can't appear under the new address.
    m_imageUrl = url;
    m_image = QImage();
    if (url.isEmpty())
        return;
    NetworkImageCache& cache = NetworkImageCache::instance();
    if (std::optional<QImage> kept = cache.memoryImage(url, kDecodeWidth)) {
        m_image = *kept;
        return;
    }
    // The lambda captures nothing: its closure is gone before the download ends, whereas
    // parameters are kept in the coroutine's own frame. The QPointer turns null if the header is
    // destroyed meanwhile.
    startTask([](QPointer<MainHeaderWidget> self, QString address) -> QCoro::Task<void> {
        const ImageResult image = co_await NetworkImageCache::instance().getImage(address, kDecodeWidth);
        // A newer cover may have been set while this one loaded.
        if (!self || !image.isSuccess() || self->m_imageUrl != address)
            co_return;
        self->m_image = image.image;
        self->update();
    }(QPointer(this), url));
}

void MainHeaderWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = QRectF(cardRect());
    QPainterPath shape;
    shape.addRoundedRect(card, kCorner, kCorner);
    if (!hasPicture()) {
        painter.fillPath(shape, ThemeHelper::currentTheme().scheme.surface);
        return;
    }
    painter.save();
    painter.setClipPath(shape);
    if (!m_image.isNull()) {
        // Finds the largest area of the card's shape that fits in the picture, then centres it, so
        // the picture fills the card uncropped in one direction and undistorted. A 1000 x 1000
        // picture on a 347 x 140 card uses a band 1000 wide and about 403 high, starting about 298
        // from the top.
        const QSizeF source = card.size().scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
        const QRectF from(
            QPointF((m_image.width() - source.width()) / 2, (m_image.height() - source.height()) / 2),
            source);
        painter.drawImage(card, m_image, from);
        // Multiplying can darken an opaque picture but not lighten it, which helps the white text.
        // The normal mode is put back for the strip drawn next.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(card, FontConfigs::getImageOverlay(this));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // Until the cover arrives, or when it cannot be had, the card wears
        // the default cover of our own drawing rather than a grey block.
        DefaultCover::paint(painter, card);
    }
    // The preview has no bottom line and so needs no strip. The strip is black at 51 / 255, or 20
    // percent, and the clip still set rounds its lower corners.
    if (!m_preview) {
        const QRectF strip(card.left(), card.bottom() - kStripHeight, card.width(), kStripHeight);
        painter.fillRect(strip, QColor(0, 0, 0, 51));
    }
    painter.restore();
}

} // namespace zv
