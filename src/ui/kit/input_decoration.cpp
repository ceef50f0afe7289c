#include "ui/kit/input_decoration.h"

#include "ui/theme/colors.h"

#include <QLineEdit>

namespace zv {

namespace {

QString borderCss(const InputBorder& b)
{
    const QString line = QStringLiteral("%1px solid %2").arg(QString::number(b.width), cssColor(b.color));
    if (b.kind == InputBorder::Kind::Underline)
        return QStringLiteral("border: none; border-bottom: %1; border-radius: 0px;").arg(line);
    return QStringLiteral("border: %1; border-radius: %2px;").arg(line, QString::number(b.radius));
}

} // namespace

void InputDecoration::applyTo(QLineEdit* field) const
{
    if (!field)
        return;
    field->setPlaceholderText(hint);
    field->setToolTip(label);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { %1 padding: 8px; }\n"
                       "QLineEdit:focus { %2 }\n"
                       "QLineEdit[error=\"true\"] { %3 }\n"
                       "QLineEdit[error=\"true\"]:focus { %4 }")
            .arg(borderCss(enabled), borderCss(focused), borderCss(error), borderCss(focusedError)));
}

} // namespace zv
