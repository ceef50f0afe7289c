#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class ListTileWithLongTrailing;
class ZVLabelWidget;

/// The "Bill Mark" row of the recurring-bill and installment forms: the
/// flag bits the bills made from a template or plan will carry (1 out of
/// income and spending, 2 out of budgets), shown as a short tag before the
/// arrow. A tap opens `BillFlagDialog` in a sheet.
///
/// The row takes its bits once, when it is made; afterwards it shows what
/// the dialog confirmed while the feature stayed on. `onChanged` hears every
/// confirmation as the dialog gives it: (true, bits), or (false, 0) when the
/// user switched the feature off, in which case the row keeps its tag and
/// the form is expected to drop the row.
class BillFlagSettingWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillFlagSettingWidget)

public:
    using OnChanged = std::function<void(bool flagOn, int flags)>;

    /// No flags count as 0.
    BillFlagSettingWidget(std::optional<int> flags, int billType, OnChanged onChanged,
                          QWidget* parent = nullptr);

    /// The bits the row shows.
    int flags() const { return m_flags; }
    int billType() const { return m_billType; }
    /// The row itself, for the form to give it its corners and divider.
    ListTileWithLongTrailing* tile() const { return m_tile; }
    /// The tag; hidden when no bit is set.
    ZVLabelWidget* tag() const { return m_tag; }

    /// The tag's text for these bits; empty when neither bit is set.
    static QString tagText(int flags);

    /// Opens the bill-flag dialog with the shown bits (the row's tap).
    void openBillFlagDialog();
    /// What a confirmation of the dialog does.
    void onDialogConfirmed(bool flagOn, int flags);

private:
    void showFlags();

    int m_flags;
    int m_billType;
    OnChanged m_onChanged;
    ListTileWithLongTrailing* m_tile = nullptr;
    ZVLabelWidget* m_tag = nullptr;
};

} // namespace zv
