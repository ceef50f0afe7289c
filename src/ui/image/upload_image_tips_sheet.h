#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class SimpleSheetConfirmButtonWidget;
class ZVSecondaryButton;

/// The image rules shown before the user picks an avatar or a book cover: a
/// picture, the rules with a link to the full image policy on the help site,
/// "Got it" (closes the sheet, then runs `onConfirm`, where the caller
/// starts its pick) and "Cancel" (closes the sheet only). The sheet keeps no
/// flag of its own about having been shown.
class UploadImageTipsSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadImageTipsSheet)

public:
    static inline const QString kPicture = QStringLiteral("assets/guide/upload_tips.svg");
    static inline const QString kPolicyPage = QStringLiteral("other/image_policy.html");

    explicit UploadImageTipsSheet(std::function<void()> onConfirm, QWidget* parent = nullptr);

    /// The address of the image policy on the help site.
    static QString policyUrl();

    QLabel* picture() const { return m_picture; }
    QLabel* paragraph() const { return m_paragraph; }
    SimpleSheetConfirmButtonWidget* confirmButton() const { return m_confirm; }
    ZVSecondaryButton* cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onConfirm;
    QLabel* m_picture = nullptr;
    QLabel* m_paragraph = nullptr;
    SimpleSheetConfirmButtonWidget* m_confirm = nullptr;
    ZVSecondaryButton* m_cancel = nullptr;
};

} // namespace zv
