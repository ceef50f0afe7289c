/*
 * Lays out a sheet's header and paints its bottom divider. The constructor builds a stretching
 * column of title and subtitle, followed by one button per action, and keeps pointers to them for
 * the accessors. The theme's text styles and paddings are read once there, whereas the divider's
 * colour and thickness are read again on each paint.
 */
#include "ui/kit/sheet/sheet_title_widget.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

SheetTitleWidget::SheetTitleWidget(const QString& title, const std::optional<QString>& subTitle,
                                   const QList<ActionItem>& actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SheetTitleWidget"));
    const ThemeData& t = ThemeHelper::currentTheme();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    row->setSpacing(16);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* titleLabel = new ElidedLabel(title, this);
    // Beside its actions on a phone a title wraps before it is cut: its end
    // (a count, a name) is often what it says.
    titleLabel->setMaxLines(2);
    m_title = titleLabel;
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    TextStyle titleStyle = t.titleMedium;
    titleStyle.size = kTitleSize;
    titleStyle.weight = QFont::DemiBold;
    titleStyle.color = t.bodyLarge.color;
    applyTextStyle(m_title, titleStyle);
    texts->addWidget(m_title);
    // A subtitle that is set but empty still gets its label, and the taller minimum height below
    // goes by the same test.
    if (subTitle) {
        m_subTitle = new QLabel(*subTitle, this);
        m_subTitle->setObjectName(QStringLiteral("sheetSubTitle"));
        m_subTitle->setTextFormat(Qt::PlainText);
        m_subTitle->setWordWrap(true);
        applyTextStyle(m_subTitle, t.bodySmall);
        texts->addWidget(m_subTitle);
    }
    // The stretch of 1 gives spare width to the texts, which keeps the buttons at the trailing
    // edge.
    row->addLayout(texts, 1);

    if (!actions.isEmpty()) {
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(kActionGap);
        for (const ActionItem& action : actions) {
            // The button takes its `ActionItem` by value, so the caller's list need not outlive
            // this constructor.
            auto* b = new ListSheetActionButton(action, this);
            buttons->addWidget(b);
            m_buttons.append(b);
        }
        row->addLayout(buttons);
    }
    // This is a minimum, not a fixed height, so a title on two lines or a wrapped subtitle can
    // make the header taller.
    setMinimumHeight(subTitle ? 72 : 56);
}

void SheetTitleWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double line = t.dividerThickness;
    // The line is measured up from the bottom: at height 56 and a thickness of 1 it covers 55 to
    // 56.
    p.fillRect(QRectF(0, height() - line, width(), line), t.dividerColor);
}

} // namespace zv
