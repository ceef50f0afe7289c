/*
 * Builds a centred column of picture, title and hint once, in the constructor. Labels that are not
 * wanted are never created, and their null pointers are what the accessors later report as "not
 * shown". The picture keeps its own proportions at the requested height.
 */
#include "ui/kit/display/empty_list_hint_widget.h"

#include "i18n/s.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"

#include <QLabel>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

EmptyListHintWidget::EmptyListHintWidget(QWidget* parent) : EmptyListHintWidget(Options(), parent) {}

EmptyListHintWidget::EmptyListHintWidget(Options options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EmptyListHintWidget"));
    // Maximum makes the height hint an upper limit, so a taller parent does not stretch the
    // placeholder.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(0);

    QSvgRenderer renderer(SvgPicture::resourcePath(options.image));
    // A picture that cannot be loaded or has no size counts as a square, which also keeps the
    // division below away from a zero height.
    const QSizeF natural = renderer.isValid() && !renderer.defaultSize().isEmpty()
                               ? QSizeF(renderer.defaultSize())
                               : QSizeF(options.imageHeight, options.imageHeight);
    // The width follows from the height: a 200 × 100 picture at height 128 gets a box 256 wide.
    const QSize box(int(std::lround(natural.width() * options.imageHeight / natural.height())),
                    options.imageHeight);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("emptyImage"));
    m_image->setFixedSize(box);
    // Rendered for the screen's pixel ratio, as known at construction, so that the picture stays
    // sharp on a dense display.
    m_image->setPixmap(SvgPicture::render(options.image, box, devicePixelRatioF()));
    column->addWidget(m_image, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    if (options.title) {
        m_title = new PlainLabel(*options.title, this);
        m_title->setObjectName(QStringLiteral("emptyTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        applyThemedTextStyle(m_title, [](const ThemeData& now) {
            TextStyle style = now.bodyMedium;
            style.weight = QFont::Bold;
            return style;
        });
        column->addWidget(m_title);
        column->addSpacing(4);
    }

    std::optional<QString> hint = options.hint;
    // The default text steps in only when both are missing; a title without a hint stands alone.
    if (!hint && !options.title)
        hint = S::common_no_data();
    if (hint) {
        m_hint = new PlainLabel(*hint, this);
        m_hint->setObjectName(QStringLiteral("emptyHint"));
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setWordWrap(true);
        // Whether a title exists is captured by value, because `options` is gone once the
        // constructor returns and the style may be asked for again on a theme change. Under a
        // title the hint takes the small size, alone the medium one.
        applyThemedTextStyle(m_hint, [small = options.title.has_value()](const ThemeData& now) {
            TextStyle style = small ? now.bodySmall : now.bodyMedium;
            style.color = now.hintColor;
            return style;
        });
        column->addWidget(m_hint);
    }
}

std::optional<QString> EmptyListHintWidget::shownTitle() const
{
    return m_title ? std::optional(m_title->text()) : std::nullopt;
}

std::optional<QString> EmptyListHintWidget::shownHint() const
{
    return m_hint ? std::optional(m_hint->text()) : std::nullopt;
}

QSize EmptyListHintWidget::imageSize() const
{
    return m_image->size();
}

} // namespace zv
