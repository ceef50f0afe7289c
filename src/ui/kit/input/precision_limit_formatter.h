#pragma once

#include <QValidator>

namespace zv {

/// The typing rule of every money field: at most one decimal symbol, at most
/// `decimal` digits after it, no second leading zero, an optional leading
/// minus, and a lone decimal symbol turned into "0" and the symbol. The
/// decimal symbol is ZVMoneyFormatter's, read at every edit, so a change of
/// the device's number format applies to open fields too.
///
/// Anything else than ASCII digits, the decimal symbol and one leading minus
/// is refused as well: a keyboard can type letters and signs that a phone's
/// number pad never offered, and the amount reader would take "1.5" typed
/// under a comma locale for fifteen.
///
/// As a QValidator, a refused text is Invalid (the field keeps its old text)
/// and an accepted one Acceptable, possibly rewritten with a new caret.
class PrecisionLimitFormatter final : public QValidator
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrecisionLimitFormatter)

public:
    explicit PrecisionLimitFormatter(int decimal, QObject* parent = nullptr);

    int decimal() const { return m_decimal; }

    State validate(QString& input, int& pos) const override;

    /// True when `text` holds `separator` at most once and at most
    /// `decimal` characters follow it.
    bool ensureSeparator(const QString& text, const QString& separator) const;

private:
    int m_decimal;
};

} // namespace zv
