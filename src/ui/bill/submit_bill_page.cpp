#include "ui/bill/submit_bill_page.h"

#include <QDebug>

namespace zv {

void SubmitBillPage::open(QWidget*)
{
    qDebug() << "SubmitBillPage: the bill editor is not part of this build yet";
}

} // namespace zv
