#pragma once

#include "ui/kit/base_page.h"
#include "ui/goto/goto_pages.h"

class QPlainTextEdit;

namespace zv {

class TuCaoState;
class ZVAppBar;
class ZVButtonCommon;

/// The feedback form of "open_txc" links where the in-app web view cannot
/// start (a browser cannot be sent the description of the user): the
/// link's title (else the application's name), a text field and "Send",
/// which posts the text with the description of the user and the client to
/// the link's address. A sent form closes; a failed one keeps the text.
class TuCaoFormPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TuCaoFormPage)

public:
    TuCaoFormPage(Key key, const GotoPageArgs& args, QWidget* parent = nullptr);
    ~TuCaoFormPage() override;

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
