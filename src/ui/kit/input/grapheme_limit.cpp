#include "ui/kit/input/grapheme_limit.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

namespace zv {

namespace {

class GraphemeLimitValidator final : public QValidator
{
public:
    GraphemeLimitValidator(int max, QObject* parent) : QValidator(parent), m_max(max) {}

    State validate(QString& input, int& pos) const override
    {
        if (graphemeCount(input) <= m_max)
            return Acceptable;
        input = truncateGraphemes(input, m_max);
        pos = std::min(pos, int(input.size()));
        return Acceptable;
    }

private:
    int m_max;
};

} // namespace

int graphemeCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString truncateGraphemes(const QString& text, int max)
{
    if (max <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < max) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        end = next;
        ++count;
    }
    return text.left(end);
}

void installGraphemeLimit(QLineEdit* field, int max)
{
    if (!field)
        return;
    field->setMaxLength(32767);
    field->setValidator(new GraphemeLimitValidator(max, field));
}

} // namespace zv
