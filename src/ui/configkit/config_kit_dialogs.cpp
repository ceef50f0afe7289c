/*
 * Picks at most one content for a kit result and wraps it in a frame that deletes itself on
 * closing. The content's closeRequested is tied to the frame's accept, the way out that stays
 * open.
 */
#include "ui/configkit/config_kit_dialogs.h"

#include "net/configkit/config_kit_data.h"
#include "ui/configkit/config_kit_notice_dialog.h"
#include "ui/configkit/upgrade_version_dialog.h"

#include <QDialog>
#include <QVBoxLayout>

namespace zv {

namespace {

// A dialog that the Escape key does not close: only the content's buttons do.
class ConfigKitFrame final : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    // QDialog also routes the window's close button through reject, so that does not close the
    // frame either.
    void reject() override {}
};

} // namespace

QDialog* ConfigKitDialogs::showResult(QWidget* parent, const ConfigKitData& data, bool changeLogJustShown)
{
    if (data.notice)
        return showInFrame(parent, new ConfigKitNoticeDialog(*data.notice));
    if (data.version && !changeLogJustShown)
        return showInFrame(parent, new UpgradeVersionDialog(*data.version));
    return nullptr;
}

QDialog* ConfigKitDialogs::showInFrame(QWidget* parent, ConfigKitDialogContent* content)
{
    auto* dialog = new ConfigKitFrame(parent);
    // The returned pointer dies with the dialog, so callers must not keep it unguarded.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 4);
    layout->addWidget(content);
    if (parent) {
        const QSize window = parent->window()->size();
        // A parent window of 1000 by 800 allows at most 400 by 600; qMax keeps tiny windows from
        // giving zero.
        dialog->setMaximumSize(qMax(1, int(window.width() * 0.4)), qMax(1, int(window.height() * 0.75)));
    }
    QObject::connect(content, &ConfigKitDialogContent::closeRequested, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

} // namespace zv
