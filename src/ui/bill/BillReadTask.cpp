/*
 * run() reads the file on the thread, forwarding percentages as progressed and polling
 * m_cancelled; destruction cancels and then waits.
 */
#include "BillReadTask.h"

#include "bill/BillReadControl.h"
#include "bill/BillReader.h"

BillReadTask::BillReadTask(const QString &path, QObject *parent) : QThread(parent), m_path(path)
{ }

BillReadTask::~BillReadTask()
{
    cancel();
    wait();
}

void BillReadTask::run()
{
    BillReadControl control([this](int percent) { emit progressed(percent); }, &m_cancelled);
    m_result = BillReader::read(m_path, control);
}
