#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace zv {

class BoxiaoFinishSheet;
class DialogOverlay;
class ModalOverlay;
class SelectBillNotifier;

/// The content of the reimbursement page's bottom panel: the embedded
/// finish form while none of the chosen bills is reimbursed, else the two
/// options "Reimburse Again" (the finish form as a sheet) and "Cancel
/// Reimb.(total)", which asks first and then calls `onCancel`. The embedded
/// form keeps its values while the panel holds it; it is made anew after
/// the options were shown or after the sheet form was used.
class BaoxiaoActionPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoxiaoActionPanel)

public:
    BaoxiaoActionPanel(std::shared_ptr<SelectBillNotifier> selection, std::function<void()> onCancel,
                       QWidget* parent = nullptr);

    /// The embedded form; null while the options are shown.
    BoxiaoFinishSheet* finishSheet() const;
    QWidget* options() const { return m_options; }
    QWidget* againRow() const { return m_again; }
    QWidget* cancelRow() const { return m_cancel; }

    /// The options' actions (tests call them as a tap would).
    ModalOverlay* onNext();
    DialogOverlay* onUnDo();

    void refresh();

private:
    void showFinish();
    void showOptions();

    std::shared_ptr<SelectBillNotifier> m_selection;
    std::function<void()> m_onCancel;
    QVBoxLayout* m_layout = nullptr;
    QPointer<BoxiaoFinishSheet> m_finish;
    QPointer<QWidget> m_options;
    QWidget* m_again = nullptr;
    QWidget* m_cancel = nullptr;
};

} // namespace zv
