#pragma once

#include "ui/kit/modal_overlay.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace zv {

class ImageCropPage;

/// The crop page over the whole window, above the editor's dialog or page
/// (a page pushed on the stack would open beneath a dialog). Its check mark
/// crops and closes with the new file; Cancel and Escape close without one.
class CoverCropDialog final : public ModalOverlay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverCropDialog)

public:
    /// Opens the crop page of the picture at the wanted size over the window of `context`.
    static CoverCropDialog* openOver(QWidget* context, const QString& path, int width, int height);
    /// Opens it and completes with the cropped file, or none when the user left.
    static QCoro::Task<std::optional<QString>> crop(QWidget* context, QString path, int width, int height);

    ImageCropPage* page() const { return m_page; }
    const std::optional<QString>& result() const { return m_result; }

protected:
    void placeContent() override;
    QRect contentGeometry() const override;

private:
    explicit CoverCropDialog(QWidget* parent = nullptr);
    void save();

    ImageCropPage* m_page = nullptr;
    std::optional<QString> m_result;
    std::shared_ptr<std::optional<QString>> m_out;
};

} // namespace zv
