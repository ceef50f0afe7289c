#pragma once

#include "ui/kit/base_page.h"
#include "ui/goto/goto_pages.h"

class QPlainTextEdit;

namespace zv {

class TuCaoState;
class ZVAppBar;
class ZVButtonCommon;

/// The feedback form the link router opens for "open_txc" links: the
/// link's title (else the application's name), a text field and "Send",
/// which posts the text with the description of the user and the client to
/// the link's address. A sent form closes; a failed one keeps the text.
class TuCaoPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TuCaoPage)

public:
    TuCaoPage(Key key, const GotoPageArgs& args, QWidget* parent = nullptr);
    ~TuCaoPage() override;

    TuCaoState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    QPlainTextEdit* textField() const { return m_text; }
    ZVButtonCommon* sendButton() const { return m_send; }

    void pressSend();

private:
    TuCaoState* m_state;
    ZVAppBar* m_appBar = nullptr;
    QPlainTextEdit* m_text = nullptr;
    ZVButtonCommon* m_send = nullptr;
};

} // namespace zv
