#pragma once

#include "model/card.h"

#include <QAbstractListModel>
#include <QList>

namespace zv {

/// The shown cards of the card page as list rows: the bank, the line of
/// type, holder and remark, and the number in groups of four. Rows can be
/// dragged only while `draggable` is on; a drop moves nothing in the model
/// (the view reports it and the page shows the order its presenter holds).
class CardListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardListModel)

public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        BankRole,
        SubtitleRole,
        NumberRole,
    };

    explicit CardListModel(QObject* parent = nullptr);

    void setCards(const QList<Card>& cards);
    const QList<Card>& cards() const { return m_cards; }
    /// The card of a row; none outside the rows.
    std::optional<Card> cardAt(int row) const;

    void setDraggable(bool on);
    bool isDraggable() const { return m_draggable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    /// A drag carries only the dragged row's index, never a card's texts:
    /// drag data can be read by other programs.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    static inline const QString kRowMimeType = QStringLiteral("application/x-zelvik-card-row");
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Card> m_cards;
    bool m_draggable = false;
};

} // namespace zv
