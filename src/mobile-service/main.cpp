/*
 * Starts a Qt core application and returns ServiceProgram's exit status for the arguments after
 * the program name.
 */
#include "mobile-service/ServiceProgram.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvor-mobile-service"));
    return ServiceProgram().run(QCoreApplication::arguments().mid(1));
}
