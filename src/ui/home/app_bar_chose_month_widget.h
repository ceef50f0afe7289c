#pragma once

#include "model/filter/date_filter.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zv {

/// An app-bar title showing a year and a month ("2024-03", or the caller's
/// own title) with a down arrow; a tap opens the month chooser on that
/// period. A choice is reported as two new filters, the shown period and the
/// chosen one; the control never changes itself, its owner rebuilds it.
class AppBarChoseMonthWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppBarChoseMonthWidget)

public:
    using OnChanged = std::function<void(const DateFilter& shown, const DateFilter& chosen)>;
    /// The title for (year, month); none: the default title.
    using TitleBuilder = std::function<std::optional<QString>(int year, int month)>;

    struct Params
    {
        int year = 0;
        /// -1: the whole year.
        int month = -1;
        OnChanged onChanged{};
        TitleBuilder titleBuilder{};
        /// The label of the chooser's whole-year cell; none: months only.
        std::optional<QString> fullYearText{};
        /// Show the book's month-range entry in the chooser.
        bool showRangeConfig = false;
    };

    explicit AppBarChoseMonthWidget(Params params, QWidget* parent = nullptr);

    /// The builder's title, else year + "-" + the two-digit month.
    static QString titleText(const Params& params);
    QString title() const;
    QLabel* titleLabel() const { return m_title; }

    /// Opens the month chooser.
    void open();
    /// Hands the shown period and the chosen one to `onChanged`, both as
    /// new filters (a chosen whole year arrives with month -1).
    static void report(const Params& params, const DateFilter& chosen);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Params m_params;
    QLabel* m_title = nullptr;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};

} // namespace zv
