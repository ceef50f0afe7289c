#pragma once

#include "db/db_result.h"

#include <memory>

namespace zv {

class DbTransaction;

/// The one transaction that the steps of a long local write share on the
/// process's connection: committed only by `commit()`, rolled back by
/// `rollback()` or when it is destroyed open (the window closed meanwhile).
class StepTransaction final
{
public:
    StepTransaction();
    ~StepTransaction();
    StepTransaction(StepTransaction&&) noexcept;
    StepTransaction& operator=(StepTransaction&&) noexcept;

    DbResult<void> open();
    bool isOpen() const { return m_tx != nullptr; }
    DbResult<void> commit();
    void rollback();

private:
    std::unique_ptr<DbTransaction> m_tx;
};

} // namespace zv
