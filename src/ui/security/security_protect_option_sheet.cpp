/*
 * Shows the lock settings and changes the stored lock type from them. The code and biometric
 * toggles read the current type from LocalAuthKit, ask SecurityProtectRules for the one that
 * follows, save it, set the switches again from storage and then tell the owner through the
 * callback. Turning the code on takes a detour: a second sheet collects the code, and the
 * remaining steps run in its callback. Turning biometrics on first demands a successful check.
 */
#include "ui/security/security_protect_option_sheet.h"

#include "core/local_auth_kit.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/security/local_auth_code_set_widget.h"
#include "ui/security/security_protect_rules.h"

#include <QDebug>
#include <QVBoxLayout>

namespace zv {

using Rules = SecurityProtectRules;

SecurityProtectOptionSheet::SecurityProtectOptionSheet(std::function<void()> onLockChanged, QWidget* parent)
    : QWidget(parent), m_onLockChanged(std::move(onLockChanged))
{
    setObjectName(QStringLiteral("SecurityProtectOptionSheet"));
    LocalAuthKit::init();
    auto* title = new PlainLabel(S::security_protect_title(), this);
    title->setObjectName(QStringLiteral("security_protect_title"));
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setPointSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* hint = new PlainLabel(S::security_protect_by_both_hint(), this);
    hint->setObjectName(QStringLiteral("security_protect_hint"));
    hint->setWordWrap(true);
    applyTextStyle(hint, buildHintTextStyle());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 20);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(hint);
    layout->addSpacing(16);

    // Refers to locals of this constructor, so it must not be kept or called after the constructor
    // returns.
    auto addRow = [&](const QString& text, const QString& name, QWidget* trailing, CornerRadii shape,
                      std::function<void()> onTap) {
        ZVListTile::Options options;
        options.title = text;
        options.trailing = trailing;
        options.shape = shape;
        options.onTap = std::move(onTap);
        auto* row = new ZVListTile(std::move(options), this);
        row->setObjectName(name);
        layout->addWidget(divideWidget(row, true, shape.bottomLeft == 0));
    };
    const int t = LocalAuthKit::securityType();
    // The platform reports no biometric kinds on this build, so where
    // biometrics are supported the one general row stands for them.
    if (LocalAuthKit::isSecurityBioSupported()) {
        // The switch's own value is ignored: toggleBio decides from the stored type, so a tap on
        // the row and one on the switch mean the same.
        m_bioSwitch = new ZVSwitchWidget(Rules::bioOn(t), [this](bool) { toggleBio(); });
        addRow(S::security_protect_by_bio(), QStringLiteral("security_protect_bio"), m_bioSwitch, buildOptionBgTop(),
               [this] { toggleBio(); });
    }
    m_codeSwitch = new ZVSwitchWidget(Rules::codeOn(t), [this](bool) { toggleCode(); });
    m_codeSwitch->setObjectName(QStringLiteral("security_protect_code_switch"));
    // Without a biometric row above it the code row is the first of the group and takes the top
    // shape itself.
    addRow(S::security_protect_by_code(), QStringLiteral("security_protect_code"), m_codeSwitch,
           m_bioSwitch ? CornerRadii{} : buildOptionBgTop(), [this] { toggleCode(); });
    addRow(S::security_protect_by_none(), QStringLiteral("security_protect_none"), new QWidget, buildOptionBgBottom(),
           [this] { clearAuth(); });
}

ModalOverlay* SecurityProtectOptionSheet::open(QWidget* context, std::function<void()> onLockChanged)
{
    return openSheet(context, [onLockChanged = std::move(onLockChanged)](QWidget*) {
        return new SecurityProtectOptionSheet(onLockChanged);
    });
}

void SecurityProtectOptionSheet::toggleCode()
{
    const int t = LocalAuthKit::securityType();
    if (Rules::codeOn(t)) {
        LocalAuthKit::saveSecurityType(Rules::afterCodeOff(t, LocalAuthKit::isSecurityBioSupported()));
        refresh();
        changed();
        return;
    }
    // One setter at a time. The pointer is a QPointer, so it becomes null when the setter is
    // destroyed, and a new one can then be opened.
    if (m_setter)
        return;
    // The callback runs whenever the user finishes, and this sheet may be gone by then. The
    // captured t is the type from when the setter opened.
    QPointer<SecurityProtectOptionSheet> self(this);
    m_setter = LocalAuthCodeSetWidget::open(this, [self, t](const QString& code) {
        if (!self)
            return;
        // The setter does not close itself on completion, so it is closed here, whether or not the
        // save below succeeds.
        if (self->m_setter)
            self->m_setter->close();
        // On a failed save the switches go back to what is stored, and neither the toast nor the
        // owner's callback announces a change.
        if (!LocalAuthKit::saveSecurityType(Rules::afterCodeOn(t), code)) {
            qWarning() << "SecurityProtectOptionSheet: the code could not be stored; the lock is unchanged";
            self->refresh();
            return;
        }
        self->refresh();
        toast(S::security_protect_opened());
        self->changed();
    });
}

void SecurityProtectOptionSheet::clearAuth()
{
    // With no lock set there is nothing to change, so the sheet closes without a toast or a
    // callback.
    if (LocalAuthKit::isNotSet()) {
        closeSheet(this);
        return;
    }
    LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_NONE);
    refresh();
    toast(S::security_protect_closed());
    // Copied out first, because closing may destroy this sheet and the member with it. The
    // callback then runs after the close.
    auto onLockChanged = m_onLockChanged;
    closeSheet(this);
    if (onLockChanged)
        onLockChanged();
}

void SecurityProtectOptionSheet::toggleBio()
{
    const int t = LocalAuthKit::securityType();
    if (Rules::bioOn(t)) {
        LocalAuthKit::saveSecurityType(Rules::afterBioOff(t));
        refresh();
    } else {
        // Anything but success returns before the save, so the stored type stays and the owner is
        // not told.
        if (LocalAuthKit::showBioAuth({Qt::AlignCenter, {}}) != LocalAuthKit::Bio_Auth_Success)
            return;
        LocalAuthKit::saveSecurityType(Rules::afterBioOn(t));
        refresh();
        toast(S::security_protect_opened());
    }
    changed();
}

void SecurityProtectOptionSheet::refresh()
{
    // Reads the stored type again instead of trusting the toggle that called it, so the switches
    // show what was really saved.
    const int t = LocalAuthKit::securityType();
    m_codeSwitch->setValue(Rules::codeOn(t));
    if (m_bioSwitch)
        m_bioSwitch->setValue(Rules::bioOn(t));
}

void SecurityProtectOptionSheet::changed()
{
    if (m_onLockChanged)
        m_onLockChanged();
}

} // namespace zv
