#pragma once

class QWidget;

namespace zv {

/// The bill editor's entry point. The editor itself comes with the bill
/// entry screens; until then opening it only writes a debug line.
class SubmitBillPage final
{
public:
    SubmitBillPage() = delete;

    /// Opens the editor for a new bill with its defaults.
    static void open(QWidget* context);
};

} // namespace zv
