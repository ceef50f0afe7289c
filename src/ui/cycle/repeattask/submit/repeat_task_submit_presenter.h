#pragma once

#include "ui/cycle/repeattask/submit/repeat_task_submit_state.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace zv {

class ImagePanelState;
struct RepeatTaskSubmitBean;

/// The recurring-bill editor's work beyond its form: the template's book,
/// category and assets from the local tables, and saving, pausing, resuming
/// and deleting through the server, whose replies are written to the local
/// tables before the list hears "repeattask_refresh_loc".
///
/// Every action needs a signed-in user and runs once at a time: a second
/// call while its request runs does nothing. A refused call (the request
/// layer has shown the server's message) writes nothing and leaves the form
/// as it was. A save sends a copy of the edited template, so the template
/// the page was opened with changes only through the stored reply.
class RepeatTaskSubmitPresenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskSubmitPresenter)

public:
    static constexpr const char* kRefreshEvent = "repeattask_refresh_loc";

    explicit RepeatTaskSubmitPresenter(std::optional<RepeatTask> task, QObject* parent = nullptr);

    RepeatTaskSubmitState& state() { return m_state; }
    const RepeatTaskSubmitState& state() const { return m_state; }
    bool isSaving() const { return m_saving; }
    bool isToggling() const { return m_toggling; }
    bool isDeleting() const { return m_deleting; }

    /// The edited template's book, category (when the template carries none)
    /// and assets from the local tables; rows no longer there stay unchosen.
    void loadInitData();

    /// The checks in order (each a toast), the images (still uploading: a
    /// toast and another upload attempt), then `repeat_task/submit`. True
    /// once the reply is stored: the page closes.
    QCoro::Task<bool> save(const ImagePanelState* images);
    /// `repeat_task/toggle`; the page stays open with the new status.
    QCoro::Task<bool> toggle();
    /// `repeat_task/delete`; true once the local row is gone too.
    QCoro::Task<bool> remove();

Q_SIGNALS:
    void changed();
    void savingChanged(bool saving);
    void togglingChanged(bool toggling);

private:
    /// Stores the reply's bills and sends the bill events when there are any.
    void storeBills(const RepeatTaskSubmitBean& bean);
    void setSaving(bool saving);
    void setToggling(bool toggling);

    RepeatTaskSubmitState m_state;
    bool m_saving = false;
    bool m_toggling = false;
    bool m_deleting = false;
};

} // namespace zv
