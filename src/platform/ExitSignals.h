#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the user-interface thread, so that the program
// runs its normal exit sequence (closing and backing up the book) however it is ended.
class ExitSignals : public QObject
{
    Q_OBJECT
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

signals:
    void exitRequested();

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
