#pragma once

#include <QLayout>
#include <QList>

namespace zv {

/// The layout of a row that shows a value: its labels (a title, a hint under
/// it) at the left, the value and an optional trailing mark (a chevron) at
/// the right. The value keeps the width it asks for and the labels wrap
/// beside it; when even wrapped they would be cut there, the value moves to
/// a line of its own under them, still at the right, and the labels take the
/// whole width. Only a value wider than the whole row gets less than it asks.
class ValueRowLayout final : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ValueRowLayout)

public:
    explicit ValueRowLayout(QWidget* parent = nullptr);
    ~ValueRowLayout() override;

    /// Adds a label under the ones added before.
    void addLabel(QWidget* label);
    void setValue(QWidget* value);
    void setTrailing(QWidget* trailing);
    /// Between the labels and the value when they share a line.
    void setGap(int gap);
    int gap() const { return m_gap; }
    /// Whether the value sits under the labels at a width of the row.
    bool stacksAt(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    enum class Role
    {
        Label,
        Value,
        Trailing
    };
    struct Entry
    {
        QLayoutItem* item;
        Role role;
    };
    /// How the inner width is shared: the labels' width, the value's and
    /// whether the value sits on a line of its own.
    struct Plan
    {
        int labels = 0;
        int value = 0;
        bool stacked = false;
    };

    Plan planFor(int inner) const;
    int labelsHeight(int width) const;
    int valueHeight(int width) const;
    int trailingWidth() const;
    int trailingHeight() const;
    int valueHint() const;
    QLayoutItem* first(Role role) const;
    void place(QLayoutItem* item, Role role);

    QList<Entry> m_entries;
    int m_gap = 12;
};

} // namespace zv
