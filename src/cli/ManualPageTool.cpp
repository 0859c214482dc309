// Makes a man page of the program from its page written by hand and the table of options, when
// the program is built: kelvor-ledger-manpage english|chinese <page.1.in> <page.1>
#include "cli/CommandOptions.h"
#include "cli/ManualPage.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("用法: kelvor-ledger-manpage english|chinese <模板> <输出文件>\n", stderr);
        return 2;
    }
    const QString language = QString::fromLocal8Bit(argv[1]);
    QFile page(QString::fromLocal8Bit(argv[2]));
    if ((language != QStringLiteral("english") && language != QStringLiteral("chinese"))
        || !page.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kelvor-ledger-manpage: %s 无法读取\n", argv[2]);
        return 1;
    }
    const QString written = ManualPage::write(
        QString::fromUtf8(page.readAll()), CommandOptions::all(),
        language == QStringLiteral("english") ? ManualPage::Language::English : ManualPage::Language::Chinese);
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || out.write(written.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "kelvor-ledger-manpage: %s 无法写入\n", argv[3]);
        return 1;
    }
    return 0;
}
