#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QList>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace zv {

class BookDetailState;
class BookMemberItemWidget;
class OptionItem;
class ZVRefreshIndicator;
class ZVSwitchWidget;

/// The settings of one book: edit, categories, hide (owner only), its kind
/// and creation time, migrate, clear bills, delete, then its members with
/// the permissions sheet, and the invite row. The members come from the
/// server when the page opens and on a refresh (F5). Owner-only actions
/// are refused with a toast for members. The page closes on "book.delete"
/// of its book. The logic is `BookDetailState`'s.
class BookDetailPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookDetailPage)

public:
    BookDetailPage(Key key, Book book, QWidget* parent = nullptr);

    /// Opens the details from `context`: a dialog on a desktop-sized
    /// window, a pushed page otherwise.
    static void show(QWidget* context, const Book& book);
    using QWidget::show;
    /// Opens a page the details lead to the same way (over the dialog on
    /// the desktop, where a pushed page would open beneath it).
    static void openPage(QWidget* context, const std::function<QWidget*()>& build);

    BookDetailState* state() const { return m_state; }
    ZVRefreshIndicator* indicator() const { return m_indicator; }
    /// The rows by name: "edit", "category", "hide", "type", "createTime",
    /// "migrate", "clear", "delete", "permission", "invite"; null when not shown.
    QWidget* row(const QString& name) const;
    /// Null for members.
    ZVSwitchWidget* hideSwitch() const { return m_hideSwitch; }
    QList<BookMemberItemWidget*> memberRows() const { return m_memberRows; }

    void onEdit();
    void onCategory();
    void onToggleVisible();
    void onMigrate();
    void onClear();
    void onDelete();
    void showMemberPermissionSheet();
    void getInvitedCode();
    /// `_startQuitBook`: asks, then removes the member or leaves the book.
    void startQuitBook(const QString& memberId);
    QCoro::Task<void> doQuitBook(QString memberId);

    QAbstractScrollArea* primaryScrollArea() const override;
    QSize sizeHint() const override { return {560, 720}; }

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void buildRows();
    void refreshMembers();
    void refreshSwitch();

    BookDetailState* m_state = nullptr;
    ZVRefreshIndicator* m_indicator = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_membersBox = nullptr;
    QVBoxLayout* m_membersLayout = nullptr;
    ZVSwitchWidget* m_hideSwitch = nullptr;
    QList<BookMemberItemWidget*> m_memberRows;
};

} // namespace zv
