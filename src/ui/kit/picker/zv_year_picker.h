#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace zv {

class ZVDatePickerItemWidget;

/// The year chooser: a title over a grid of three columns of years, newest
/// first, in a box six rows high that scrolls and opens on the selected year. A pick hands `onChanged` the
/// 1st of `initialDate`'s month in the picked year; the chooser closes nothing.
class ZVYearPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVYearPicker)

public:
    static constexpr int kColumns = 3;
    static constexpr int kMinCells = 18;
    static constexpr int kRowHeight = 52;
    static constexpr int kBoxHeight = 312;

    struct Params
    {
        QDate firstDate;
        QDate lastDate;
        QDate selectedDate;
        /// Today; none: read from the clock.
        std::optional<QDate> currentDate{};
    };

    ZVYearPicker(const Params& params, std::function<void(const QDate&)> onChanged,
                 QWidget* parent = nullptr);

    /// From the year of lastDate down to that of firstDate.
    QList<int> years() const { return m_years; }
    /// Every cell laid out, newest first; at least 18, the ones past the
    /// listed years empty and disabled.
    QList<ZVDatePickerItemWidget*> cells() const { return m_cells; }
    QScrollArea* scrollBox() const { return m_scroll; }
    /// What a pick of `year` reports.
    QDate resultFor(int year) const;

    QSize sizeHint() const override;
    QLabel* titleLabel() const { return m_title; }
    /// The cell of the selected year; null when it is not listed.
    ZVDatePickerItemWidget* selectedCell() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Params m_params;
    std::function<void(const QDate&)> m_onChanged;
    QList<int> m_years;
    QList<ZVDatePickerItemWidget*> m_cells;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_title = nullptr;
    bool m_scrolledToSelection = false;
};

/// Opens the year chooser in a sheet from 1 January 1990 to `lastDate`
/// (none: 1 January of the current year + 10), with `selectedDate` selected.
/// A pick closes the sheet, then calls `onChanged` with the 1st of
/// `selectedDate`'s month in the picked year.
void showYearPicker(QWidget* context, std::function<void(const QDate&)> onChanged,
                    std::optional<QDate> lastDate, const QDate& selectedDate);

} // namespace zv
