/*
 * Builds a dialog's content from top to bottom: each helper appends to the one column made in the
 * constructor, so the order of calls is the order on screen. Subclasses add texts and gaps, then a
 * button row, and wire its buttons to closeRequested or closeAndOpen. The frame around the content
 * listens to that signal and does the closing.
 */
#include "ui/configkit/config_kit_dialog_content.h"

#include "ui/goto/goto_handler.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

ConfigKitDialogContent::ConfigKitDialogContent(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

QLabel* ConfigKitDialogContent::addTitle(const QString& text)
{
    auto* label = addText(text, ThemeHelper::currentTheme().titleLarge.size);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setObjectName(QStringLiteral("title"));
    return label;
}

QLabel* ConfigKitDialogContent::addText(const QString& text, int pointSize)
{
    auto* label = new PlainLabel(text, this);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSize(pointSize);
    label->setFont(f);
    layout()->addWidget(label);
    return label;
}

void ConfigKitDialogContent::addGap(int height)
{
    // The cast relies on the constructor having installed a QVBoxLayout; a subclass must not
    // replace it with another kind of layout.
    static_cast<QVBoxLayout*>(layout())->addSpacing(height);
}

QHBoxLayout* ConfigKitDialogContent::addButtonRow()
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    // The row is created without a parent; adding it to the column hands over its ownership.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    return row;
}

QPushButton* ConfigKitDialogContent::addButton(QHBoxLayout* row, const QString& text, bool bold,
                                               const char* name)
{
    auto* button = new QPushButton(text, this);
    button->setFlat(true);
    button->setObjectName(QLatin1String(name));
    if (bold) {
        QFont f = button->font();
        f.setBold(true);
        button->setFont(f);
    }
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Equal stretch divides the row: one button fills it, two get half each.
    row->addWidget(button, 1);
    return button;
}

void ConfigKitDialogContent::closeAndOpen(const QString& link)
{
    // The frame goes away on close; the link opens from what lies beneath it.
    QPointer<QWidget> context = window() != this ? window()->parentWidget() : nullptr;
    // The parent is looked up before this signal, as the frame may be gone afterwards. QPointer
    // turns null if the parent dies during the close, and content that is its own window has no
    // context at all.
    Q_EMIT closeRequested();
    GotoHandler::openGoto(context, link);
}

} // namespace zv
