#pragma once

#include "model/card.h"
#include "ui/card/submit/card_submit_mvp.h"
#include "ui/kit/base_page.h"

#include <memory>
#include <optional>

namespace zv {

class CardFormField;
class ListTileWithLongTrailing;
class ModalOverlay;
class ProcessButton;
class SubmitCardPresenterImpl;

/// The card editor: type, bank or brokerage firm, number (digits in groups
/// of four), holder and remark of a new card or of `initCard`. Saving
/// checks the fields, sends the card through `SubmitCardPresenterImpl` and
/// closes on success; a failure keeps the form as it was.
class CardSubmit final : public BasePage, public SubmitCardView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardSubmit)

public:
    CardSubmit(Key key, std::optional<Card> initCard = std::nullopt, bool inDialog = false,
               QWidget* parent = nullptr);
    ~CardSubmit() override;

    /// Opens the editor from `context`: a dialog on the desktop layout,
    /// else a pushed page. Returns the editor.
    static CardSubmit* show(QWidget* context, const std::optional<Card>& initCard = std::nullopt);
    using QWidget::show;

    // SubmitCardView
    void onSubmitFinished(bool success) override;

    int type() const { return m_type; }
    void setType(int type);
    bool isSaving() const { return m_saving; }
    const std::optional<Card>& initCard() const { return m_initCard; }

    ListTileWithLongTrailing* typeRow() const { return m_typeRow; }
    CardFormField* bankField() const { return m_bank; }
    CardFormField* numberField() const { return m_number; }
    CardFormField* holderField() const { return m_holder; }
    CardFormField* remarkField() const { return m_remark; }
    ProcessButton* saveButton() const { return m_save; }

    /// The controls' actions (tests call them as a tap would).
    ModalOverlay* chooseType();
    void onSave();

protected:
    void initState() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFields();
    void refreshType();

    std::optional<Card> m_initCard;
    std::unique_ptr<SubmitCardPresenterImpl> m_presenter;
    int m_type = 0;
    bool m_saving = false;
    ListTileWithLongTrailing* m_typeRow = nullptr;
    CardFormField* m_bank = nullptr;
    CardFormField* m_number = nullptr;
    CardFormField* m_holder = nullptr;
    CardFormField* m_remark = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
