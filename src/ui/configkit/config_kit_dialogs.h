#pragma once

class QDialog;
class QWidget;

namespace zv {

struct ConfigKitData;
class ConfigKitDialogContent;

/// Shows what the remote configuration kit returned: the notice when there
/// is one, else the version offer unless the change log was just shown. At
/// most one dialog per call.
class ConfigKitDialogs final
{
public:
    ConfigKitDialogs() = delete;

    /// The dialog shown, or nullptr when there was nothing to show.
    static QDialog* showResult(QWidget* parent, const ConfigKitData& data, bool changeLogJustShown);
    /// Shows the content in a modal dialog (padding 24, 20, 24, 4) that
    /// closes only through the content's own buttons; does not wait.
    static QDialog* showInFrame(QWidget* parent, ConfigKitDialogContent* content);
};

} // namespace zv
