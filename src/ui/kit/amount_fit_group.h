#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace zv {

class AmountLabel;

/// Amount labels that are read together (the columns of a table) and so
/// are drawn in one size: when one of them has to shrink to show its amount
/// whole, the others shrink with it, instead of every row ending up in a
/// size of its own.
class AmountFitGroup final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmountFitGroup)

public:
    explicit AmountFitGroup(QObject* parent = nullptr);

    /// Adds a label; it leaves the group when it is deleted.
    void add(AmountLabel* label);
    /// The pixel size every member is drawn at, at most: the smallest size a
    /// shown member needs to show its text whole (0 when none has to shrink
    /// or the group is empty).
    int sharedPixelSize() const;
    /// Repaints every member after one of them changed its size or text.
    void refresh();

private:
    QList<QPointer<AmountLabel>> m_members;
};

} // namespace zv
