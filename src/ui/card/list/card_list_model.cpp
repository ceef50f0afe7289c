/*
 * Serves a list of cards as flat rows whose texts are built through CardHelper on each request.
 * setCards replaces the whole list with a model reset, so views drop their selection and indexes
 * held from before become invalid. A drag carries a row number, which has a meaning only for the
 * order the model held when the drag began.
 */
#include "ui/card/list/card_list_model.h"

#include "ui/card/card_helper.h"

#include <QMimeData>

namespace zv {

CardListModel::CardListModel(QObject* parent) : QAbstractListModel(parent) {}

void CardListModel::setCards(const QList<Card>& cards)
{
    beginResetModel();
    m_cards = cards;
    endResetModel();
}

std::optional<Card> CardListModel::cardAt(int row) const
{
    if (row < 0 || row >= m_cards.size())
        return std::nullopt;
    return m_cards.at(row);
}

void CardListModel::setDraggable(bool on)
{
    if (m_draggable == on)
        return;
    m_draggable = on;
    // Flags have no change signal of their own, so dataChanged tells the views that the rows
    // differ. An empty list is skipped because it has no valid first and last index to report.
    if (!m_cards.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_cards.size()) - 1));
}

int CardListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a card, and cards have no children, so the count for it must be 0.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes that are invalid, out of range or from another model, so the at() call below
    // gets an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Card& card = m_cards.at(index.row());
    switch (role) {
    case IdRole:
        return card.id;
    case Qt::DisplayRole:
    case BankRole:
        return card.bank.value_or(QString());
    case SubtitleRole:
        return CardHelper::subtitle(card);
    case NumberRole:
        return CardHelper::spacedNumber(card.cardno.value_or(QString()));
    case Qt::AccessibleTextRole: {
        QStringList parts{card.bank.value_or(QString()), CardHelper::subtitle(card),
                          CardHelper::spacedNumber(card.cardno.value_or(QString()))};
        // Dropping the empty parts keeps the join from producing doubled or leading spaces for a
        // screen reader to meet.
        parts.removeAll(QString());
        return parts.join(QLatin1Char(' '));
    }
    default:
        return {};
    }
}

Qt::ItemFlags CardListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the list itself. It alone accepts drops and the rows do not, so
    // a card can be dropped between others but not onto one.
    if (!index.isValid())
        return m_draggable ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_draggable)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

Qt::DropActions CardListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList CardListModel::mimeTypes() const
{
    return {kRowMimeType};
}

QMimeData* CardListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto* data = new QMimeData;
    // The row travels as decimal text, so row 12 becomes the two bytes "12" and the receiver has
    // to parse it.
    data->setData(kRowMimeType, QByteArray::number(indexes.first().row()));
    return data;
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "cardId");
    names.insert(BankRole, "bank");
    names.insert(SubtitleRole, "subtitle");
    names.insert(NumberRole, "number");
    return names;
}

} // namespace zv
