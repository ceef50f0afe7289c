#pragma once

#include <QValidator>

namespace zv {

/// The card number rule of the editor's number field: only digits are
/// kept (pasted letters and other signs are dropped), shown in groups of
/// four with single spaces; more than `maxDigits` digits are refused, so
/// the text does not change. The cursor stays behind the same digit.
class CardNoFormatter final : public QValidator
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardNoFormatter)

public:
    explicit CardNoFormatter(int maxDigits, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int m_maxDigits;
};

} // namespace zv
