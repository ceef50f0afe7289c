#pragma once

#include "ui/kit/base_page.h"

#include <QCoroTask>

class QAbstractButton;
class QStackedWidget;

namespace zv {

class AccountTextField;
class BookItemWidget;
class JoinBookState;
class ProcessButton;

/// Joining another user's book: the invitation code field with Confirm
/// (Enter looks the code up too) and the guide to getting a code; once the
/// code found a book, its card and "Join this account book" take their
/// place for good. A join closes the page. The logic is `JoinBookState`'s.
class JoinBookPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JoinBookPage)

public:
    explicit JoinBookPage(Key key, QWidget* parent = nullptr);

    /// Pushes the page over `context`'s stack.
    static void open(QWidget* context);

    JoinBookState* state() const { return m_state; }
    AccountTextField* codeField() const { return m_field; }
    ProcessButton* confirmButton() const { return m_confirm; }
    QAbstractButton* guideButton() const { return m_guide; }
    /// Null until a book was found.
    BookItemWidget* bookCard() const { return m_card; }
    ProcessButton* joinButton() const { return m_join; }
    bool isShowingBook() const;

    QCoro::Task<void> startGetBookInfo();
    QCoro::Task<void> startJoin();
    /// The guide sheet on getting a code.
    void showGuideSheet();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fitCard();

    JoinBookState* m_state = nullptr;
    QStackedWidget* m_stack = nullptr;
    AccountTextField* m_field = nullptr;
    ProcessButton* m_confirm = nullptr;
    QAbstractButton* m_guide = nullptr;
    QWidget* m_foundBox = nullptr;
    BookItemWidget* m_card = nullptr;
    ProcessButton* m_join = nullptr;
    bool m_focused = false;
};

} // namespace zv
