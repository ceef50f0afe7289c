/*
 * Lays out one row of a book's member list: avatar, name with an optional owner label, and an
 * optional button. Everything is built once in the constructor from the book and the member, and
 * the two static helpers supply the texts. quitButtonText() also decides whether there is a button
 * at all, and a click passes the member's id to the callback; the row itself removes nobody.
 */
#include "ui/book/member/book_member_item_widget.h"

#include "i18n/s.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/display/common_label_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_alert_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr QRgb kAvatarBackground = 0xFFE0E0E0;

QString avatarAddress(const BookMember& member)
{
    const QString url = member.avatar.value_or(QString());
    // Only web addresses are fetched; anything else shows the initial.
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return url;
    return QString();
}

} // namespace

std::optional<QString> BookMemberItemWidget::quitButtonText(const Book& book, const QString& memberId)
{
    // Removal is asked first, so it would win if both rules allowed the member. With neither, the
    // empty result means that the row gets no button.
    if (BookMember::canRemoveMember(book.userid, memberId))
        return S::common_remove();
    if (BookMember::canQuitBook(book.userid, memberId))
        return S::book_member_quit();
    return std::nullopt;
}

QString BookMemberItemWidget::getMemberName(const Book& book, const QString& memberId)
{
    return memberId == book.userid ? S::book_member_role_owner() : S::book_member_role_member();
}

BookMemberItemWidget::BookMemberItemWidget(const Book& book, BookMember member,
                                           std::function<void(const QString&)> onQuit, QWidget* parent)
    : QWidget(parent), m_member(std::move(member))
{
    setObjectName(QStringLiteral("bookMemberRow"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    // A row of the card group under the members' heading.
    setAutoFillBackground(true);
    // The automatic fill paints with the palette's Window colour, so both are needed for the card
    // look. The colour is read here once, and a row keeps it until it is rebuilt.
    QPalette card = palette();
    card.setColor(QPalette::Window, theme.cardColor);
    setPalette(card);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);

    // The id replaces a name that is missing, not one that is present but empty; that one stays
    // empty and gives no initial below.
    const QString name = m_member.name.value_or(m_member.id);
    CircleImageOptions avatarOptions;
    avatarOptions.avatar = true;
    // For example, "anna" gives the placeholder "A".
    avatarOptions.placeHolder = name.isEmpty() ? QString() : name.left(1).toUpper();
    auto* avatar = new CircleImage(kAvatar, QColor::fromRgba(kAvatarBackground), avatarAddress(m_member),
                                   theme.hintColor, avatarOptions, this);
    avatar->setObjectName(QStringLiteral("bookMemberAvatar"));
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameLabel = new PlainLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("bookMemberName"));
    // Starts from the label's own font so that its family and size are kept and only the weight
    // changes.
    QFont bold = nameLabel->font();
    bold.setBold(true);
    nameLabel->setFont(bold);
    texts->addWidget(nameLabel);
    // For other members the label is not created and ownerLabel() stays null.
    if (m_member.id == book.userid) {
        m_ownerLabel = new CommonLabelWidget(getMemberName(book, m_member.id), std::nullopt, this);
        m_ownerLabel->setObjectName(QStringLiteral("bookMemberOwnerLabel"));
        texts->addWidget(m_ownerLabel, 0, Qt::AlignLeft);
    }
    // The stretch of 1 gives the texts the spare width, which pushes the button to the right edge.
    row->addLayout(texts, 1);

    if (const std::optional<QString> text = quitButtonText(book, m_member.id)) {
        // The click handler keeps copies of the id and the callback, so it doesn't depend on the
        // constructor's arguments, which are gone by then.
        const QString id = m_member.id;
        m_button = ZVAlertButton::small(
            *text,
            [onQuit, id] {
                if (onQuit)
                    onQuit(id);
            },
            this);
        m_button->setObjectName(QStringLiteral("bookMemberQuitButton"));
        row->addWidget(m_button, 0, Qt::AlignVCenter);
    }
}

} // namespace zv
