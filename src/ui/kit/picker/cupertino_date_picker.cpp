/*
 * Shows date wheels under Cancel and Confirm in a sheet that takes the form of a dialog. The
 * wheels write each change into m_date, which confirm() passes on and cancel() leaves unused.
 * Since the wheels read their start value only when built, moving them to another date means
 * building new ones.
 */
#include "ui/kit/picker/cupertino_date_picker.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "ui/kit/picker/custom_date_picker.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

CupertinoDatePickerContent::CupertinoDatePickerContent(const QDateTime& initial,
                                                       std::function<void(const QDateTime&)> onChosen,
                                                       QWidget* parent)
    : QWidget(parent), m_date(initial), m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("cupertino_date_picker"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new ZVDialogButton(
        S::common_cancel(), theme.canvasColor, theme.bodyMedium.color, [this] { this->cancel(); }, this);
    cancel->setObjectName(QStringLiteral("date_picker_cancel"));
    auto* ok = new ZVDialogButton(
        S::common_confirm(), theme.scheme.secondary, theme.scheme.onSecondary, [this] { confirm(); }, this);
    ok->setObjectName(QStringLiteral("date_picker_confirm"));
    header->addWidget(cancel);
    header->addStretch(1);
    header->addWidget(ok);
    column->addLayout(header);
    buildWheels();
}

void CupertinoDatePickerContent::buildWheels()
{
    // The cast holds because the constructor installs a QVBoxLayout before its first call to this
    // method.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_wheels) {
        column->removeWidget(m_wheels);
        // Deleted from the event loop, so code of the old wheels that is still running can finish.
        m_wheels->deleteLater();
    }
    m_wheels = new CustomDatePicker(
        m_date, [this](const QDateTime& d) { m_date = d; }, this);
    column->addWidget(m_wheels);
}

void CupertinoDatePickerContent::setDate(const QDateTime& date)
{
    // Must come before the rebuild, as the new wheels start from m_date. The callback is not
    // called; it waits for Confirm.
    m_date = date;
    buildWheels();
}

void CupertinoDatePickerContent::confirm()
{
    // The callback may rebuild the caller; close first, with the date in hand.
    const QDateTime chosen = m_date;
    // Copied like the date, so both remain usable even if closing destroys this widget.
    auto onChosen = m_onChosen;
    closeSheet(this);
    if (onChosen)
        onChosen(chosen);
}

void CupertinoDatePickerContent::cancel()
{
    closeSheet(this);
}

ModalOverlay* showCupertinoDatePicker(QWidget* context, const std::optional<QDateTime>& initial,
                                      std::function<void(const QDateTime&)> onChosen)
{
    // The default carries the current time of day too. Confirm without a turn returns this start
    // value unchanged; after a turn the hour and minute remain and the second is 0.
    const QDateTime start = initial.value_or(Clock::instance().now());
    SheetOptions options;
    options.showAsDialog = true;
    return openSheet(
        context,
        [start, onChosen = std::move(onChosen)](QWidget*) {
            return new CupertinoDatePickerContent(start, onChosen);
        },
        options);
}

} // namespace zv
