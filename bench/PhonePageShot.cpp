// Takes a picture of the phone page as a phone shows it (390 pixels wide, tall enough for the list): the household
// service runs on 127.0.0.1 with two waiting entries, the page is loaded in the browser engine
// and the phone number filled in. Run under a display (xvfb-run) with the PNG's path:
//   xvfb-run -a build/bench/phone-page-shot /tmp/phone-page.png

#include "service/HouseholdService.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: phone-page-shot PNG\n");
        return 2;
    }
    qputenv("no_proxy", "127.0.0.1,localhost");
    QTemporaryDir dir;
    HouseholdService service(dir.path());
    if (!service.open() || !service.listen({QHostAddress(QHostAddress::LocalHost)}, 0)) {
        std::fprintf(stderr, "%s\n", qPrintable(service.errorText()));
        return 1;
    }
    const QString phone = QStringLiteral("13800138000");
    service.queue().add({phone, QStringLiteral("支出"), QStringLiteral("12.5"), QStringLiteral("早饭"),
                         QStringLiteral("2024-05-06 08:10")});
    service.queue().add({phone, QStringLiteral("收入"), QStringLiteral("200"), QStringLiteral("<b>红包</b> & \"奖金\""),
                         QStringLiteral("2024-05-06 12:30")});

    QWebEngineView view;
    view.resize(390, 1150);
    view.show();
    QEventLoop loop;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    view.load(service.phoneAddress(QHostAddress(QHostAddress::LocalHost)));
    loop.exec();
    view.page()->runJavaScript(QStringLiteral("var p = document.getElementById('phone'); p.value = '%1';"
                                              " p.dispatchEvent(new Event('change'));"
                                              " document.getElementById('amount').value = '36';"
                                              " document.getElementById('note').value = '买菜';")
                                   .arg(phone));
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    if (!view.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
