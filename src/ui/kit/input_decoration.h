#pragma once

#include <QColor>
#include <QString>

class QLineEdit;

namespace zv {

/// The border of a text field in one of its states.
struct InputBorder
{
    enum class Kind
    {
        Outline,
        Underline,
    };
    Kind kind = Kind::Outline;
    QColor color;
    double radius = 0;
    double width = 1;

    friend bool operator==(const InputBorder&, const InputBorder&) = default;
};

/// How a text field of the account forms looks: its label, its hint (at a
/// size of its own) and the border of each state.
struct InputDecoration
{
    QString label{};
    QString hint{};
    int hintFontSize = 12;
    InputBorder enabled{};
    InputBorder focused{};
    InputBorder error{};
    InputBorder focusedError{};

    /// Sets the hint as placeholder and the borders as the field's style;
    /// the field shows the error borders while its "error" property is true.
    void applyTo(QLineEdit* field) const;
};

} // namespace zv
