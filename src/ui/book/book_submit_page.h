#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace zv {

class BookSubmitState;
class MainHeaderWidget;
class OptionEditItem;
class OptionItem;
class ProcessButton;

/// The editor of one book: a new book without `editBook`. A preview of the
/// home header with the chosen cover over sample totals, the cover row
/// (catalogue, blank or an own picture cropped and uploaded), the kind (new
/// books only), the name (at most 24 characters) and the month-start day
/// (1 to 28), and Save. The logic lives in `BookSubmitState`; a save closes
/// the editor and hands the caller its book with the saved values.
class BookSubmitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookSubmitPage)

public:
    BookSubmitPage(Key key, std::optional<Book> editBook = std::nullopt, QWidget* parent = nullptr);

    /// Opens the editor from `context`: in a sheet on a desktop-sized
    /// window, a pushed page otherwise. `onSaved` receives the edited book
    /// with its saved name, cover and month start.
    static void show(QWidget* context, const std::optional<Book>& editBook = std::nullopt,
                     std::function<void(const Book&)> onSaved = {});
    using QWidget::show;
    /// Lets the month chooser's range entry open the current book's editor.
    static void install();

    const std::optional<Book>& editBook() const;
    void setOnSaved(std::function<void(const Book&)> onSaved) { m_onSaved = std::move(onSaved); }

    BookSubmitState* state() const { return m_state; }
    MainHeaderWidget* preview() const { return m_preview; }
    OptionItem* coverRow() const { return m_coverRow; }
    /// Null when editing.
    OptionItem* typeRow() const { return m_typeRow; }
    QLabel* typeText() const { return m_typeText; }
    OptionEditItem* nameField() const { return m_name; }
    OptionItem* dayRow() const { return m_dayRow; }
    QLabel* dayText() const { return m_dayText; }
    ProcessButton* saveButton() const { return m_save; }

    /// The cover chooser (`_startChooseCover`).
    void startChooseCover();
    /// The kind chooser.
    void startChooseType();
    /// The month-start day chooser.
    void startChooseDay();
    /// Own picture: picker, crop, upload behind a loading dialog.
    QCoro::Task<void> startChooseImage();
    /// Save: checks, sends, and closes on success.
    QCoro::Task<void> onSave();

    /// The day as the row shows it ("05号").
    static QString dayLabel(int day);

    QSize sizeHint() const override { return {520, 720}; }

private:
    void refresh();

    BookSubmitState* m_state = nullptr;
    std::function<void(const Book&)> m_onSaved;
    QScrollArea* m_scroll = nullptr;
    MainHeaderWidget* m_preview = nullptr;
    OptionItem* m_coverRow = nullptr;
    OptionItem* m_typeRow = nullptr;
    QLabel* m_typeText = nullptr;
    OptionEditItem* m_name = nullptr;
    OptionItem* m_dayRow = nullptr;
    QLabel* m_dayText = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
