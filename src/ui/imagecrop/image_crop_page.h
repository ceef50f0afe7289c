#pragma once

#include "ui/kit/base_page.h"

#include <QSize>

class QAbstractButton;
class QLabel;

namespace zv {

class CropView;

/// Cuts a picked picture to the aspect ratio of a wanted size and hands
/// back a new image file of about that size: the page is pushed with
/// `pushForResult` and pops with the new file's path, or with nothing when
/// the user cancels (Cancel or Esc). Saving samples the picture down so that
/// the chosen area comes out at the wanted size, then cuts it; a failure is
/// reported ("CropImage Error:"), toasted, and the page stays.
class ImageCropPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageCropPage)

public:
    ImageCropPage(Key key, const QString& path, int width, int height, QWidget* parent = nullptr);

    CropView* cropView() const { return m_view; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* saveButton() const { return m_save; }
    QSize wantedSize() const { return m_wanted; }

    /// Crops to a new file; none (after the report and the toast) on failure.
    std::optional<QString> cropToFile();
    /// The check mark: crops and pops with the file, or toasts and stays.
    void save();
    /// Cancel: pops without a result.
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_path;
    QSize m_wanted;
    CropView* m_view = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QAbstractButton* m_save = nullptr;
    QLabel* m_tips = nullptr;
};

} // namespace zv
