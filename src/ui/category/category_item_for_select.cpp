/*
 * A grid cell that shows an icon over a name and tells a tap from a long press. The constructor
 * picks the icon and wires up the theme and the timer; each resize then places both children and
 * decides whether the name must shrink. A left press starts the timer, and whichever comes first,
 * its timeout or the release, decides the outcome. The pressed and long-pressed flags carry that
 * decision between the handlers.
 */
#include "ui/category/category_item_for_select.h"

#include "ui/category/category_item.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/elided_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace zv {

namespace {

constexpr int kCellGap = 2;
// Two lines: a long name ("Phone and Internet") wraps between its words in
// a phone's narrow cell before it is cut.
constexpr int kCellNameLines = 2;

} // namespace

CategoryItemForSelect::CategoryItemForSelect(CategoryCellParams params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("category_cell"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Turns the invalid colour that stands for "none" into an empty optional, so the fallbacks
    // below can use the secondary colour.
    const std::optional<QColor> selectedColor =
        m_params.selectedColor.isValid() ? std::optional(m_params.selectedColor) : std::nullopt;
    const QString name = m_params.category.name.value_or(QString());
    // A kit symbol replaces the picture and is drawn in the hint colour whether selected or not.
    // This branch makes no badge, so the sub-category setting has no effect in it.
    if (m_params.iconData) {
        CircleImageOptions options;
        options.iconData = m_params.iconData;
        QColor background = getCategoryIconBgColor(m_params.selected, selectedColor);
        if (!m_params.withBg)
            background = Qt::transparent;
        m_icon = buildCircleImage(m_params.iconSize, background, QString(), theme.hintColor, options, this);
    } else {
        CategoryIconViewOptions options;
        options.iconSize = m_params.iconSize;
        options.isSelected = m_params.selected;
        options.selectedColor = selectedColor;
        options.withBg = m_params.withBg;
        // An explicit setting wins; without one, the badge appears when the category has at least
        // one sub-category.
        options.withSub = m_params.withSub.value_or(m_params.category.getSubListCount() > 0);
        // The first-character placeholder has to match the icon shown, so it comes from the chosen
        // sub-category and not from the joined name.
        const QString label = m_params.subCate ? m_params.subCate->name.value_or(QString()) : name;
        auto* view = buildCategoryIconView(label, shownIcon(), options, this);
        m_badge = view->badge();
        m_icon = view;
    }
    m_name = new ElidedLabel(shownName(), this);
    m_name->setMaxLines(kCellNameLines);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = m_name->font();
    font.setPixelSize(getCategoryTextSize());
    m_name->setFont(font);
    // Runs once now and again on each theme change. It looks the theme up afresh and starts from
    // the label's present palette, so just the text colour is replaced.
    const auto paintName = [this, selectedColor] {
        const ThemeData& now = ThemeHelper::currentTheme();
        QPalette palette = m_name->palette();
        palette.setColor(QPalette::WindowText, m_params.selected ? selectedColor.value_or(now.scheme.secondary)
                                                                 : now.titleMedium.color);
        m_name->setPalette(palette);
    };
    paintName();
    new ThemeChangeWatcher(m_name, paintName);
    // Without this on both children, presses on the name or the icon would go to them first and
    // not straight to the cell.
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(shownName());
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, &CategoryItemForSelect::longPress);
}

QString CategoryItemForSelect::shownName() const
{
    const QString name = m_params.category.name.value_or(QString());
    if (!m_params.subCate)
        return name;
    // With a sub-category chosen both names show: "Food" and "Lunch" become "Food-Lunch".
    return name + QLatin1Char('-') + m_params.subCate->name.value_or(QString());
}

QString CategoryItemForSelect::shownIcon() const
{
    const Category& source = m_params.subCate ? *m_params.subCate : m_params.category;
    return source.icon.value_or(QString());
}

void CategoryItemForSelect::tap()
{
    if (m_params.onTap)
        m_params.onTap(m_params.category, m_params.index);
}

void CategoryItemForSelect::longPress()
{
    // Both flags are set before the callback runs, so the release that follows a long press finds
    // the press already over and does not tap as well.
    m_longPressed = true;
    m_pressed = false;
    update();
    if (m_params.longPressCallback)
        m_params.longPressCallback(m_params.category);
}

int CategoryItemForSelect::nameHeight() const
{
    // Room for both lines is kept even for a short name, so cells with the same icon size and font
    // have equal heights and their icons line up.
    return kCellNameLines * QFontMetrics(m_name->font()).lineSpacing();
}

QSize CategoryItemForSelect::sizeHint() const
{
    // With an icon of 34 and a line spacing of 15 this is 34 + 2 + 30 + 8 = 74; the last 8 are
    // spare room that the layout splits above and below.
    return {64, m_params.iconSize + kCellGap + nameHeight() + 8};
}

QSize CategoryItemForSelect::minimumSizeHint() const
{
    return {24, m_params.iconSize + kCellGap + nameHeight()};
}

void CategoryItemForSelect::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int size = m_params.iconSize;
    const int content = size + kCellGap + nameHeight();
    // Centres icon and name as one block: a height of 74 with content of 66 gives 4. In a cell
    // that is too low the block starts at 0 and is cut at the bottom, not the top.
    const int top = std::max(0, (height() - content) / 2);
    m_icon->setGeometry((width() - size) / 2, top, size, size);
    m_name->setGeometry(2, top + size + kCellGap, std::max(0, width() - 4), nameHeight());
    // A word wider than the cell ("Entertainment") shrinks to it rather than
    // break in the middle; names of shorter words wrap between them at the
    // cell's size, as their neighbours read.
    const QFontMetrics metrics(m_name->font());
    // Measured after the name has its new geometry, as the loop compares against that width.
    const QString name = m_name->text();
    bool wordTooWide = false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, name);
    // Steps through the places where a line may break: "Phone and Internet" is measured as
    // "Phone", "and" and "Internet", with trailing spaces trimmed off. The finder returns -1 when
    // no boundary is left, which ends the loop, as does the first piece that is too wide.
    for (qsizetype start = 0, end = breaks.toNextBoundary(); end > start && !wordTooWide;
         start = end, end = breaks.toNextBoundary())
        wordTooWide = metrics.horizontalAdvance(name.mid(start, end - start).trimmed()) > m_name->width();
    m_name->setShrinkToFit(wordTooWide);
}

void CategoryItemForSelect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_params.withRipple && m_pressed) {
        QColor shade = ThemeHelper::currentTheme().hintColor;
        shade.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 8, 8);
    }
}

void CategoryItemForSelect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    // Clears what an earlier long press left behind, which would otherwise swallow this press's
    // tap.
    m_longPressed = false;
    m_longPressTimer.start();
    update();
    event->accept();
}

void CategoryItemForSelect::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Stopped first, so a release before the interval is up cannot be followed by a long press.
    m_longPressTimer.stop();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    event->accept();
    // The flag is saved before being cleared above. A release outside the cell cancels the tap,
    // and one after a long press does nothing more.
    if (wasPressed && !m_longPressed && rect().contains(event->position().toPoint()))
        tap();
}

void CategoryItemForSelect::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The menu request counts as a long press at once; a timer still running would report the same
    // press a second time.
    m_longPressTimer.stop();
    longPress();
}

CategoryItemForSelect* buildCategoryItemForSelect(CategoryCellParams params, QWidget* parent)
{
    return new CategoryItemForSelect(std::move(params), parent);
}

} // namespace zv
