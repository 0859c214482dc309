#include "UpdaterMessage.h"

#include "updater/UpdaterProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace UpdaterMessage {

void tell(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(UpdaterProgram::HelperName), message.toLocal8Bit().constData());
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("升级提示"), message, QMessageBox::Ok);
    // The message names files and addresses: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

} // namespace UpdaterMessage
