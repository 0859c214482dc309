/*
 * Holds the two built-in tag catalogues as single strings, each item a line ending in CR LF, which
 * is the shape TagPickerWindow::fillTree splits and reads. Each catalogue is built the first time
 * it is asked for, inside a function-local static, and every later call returns a reference to the
 * same string, which stays valid for the rest of the run. The expense catalogue alternates "+"
 * headings with the tags that follow them. The income catalogue is a flat list.
 */
#include "TagCatalogue.h"

#include <QStringList>

namespace TagCatalogue {

namespace {

// Puts CR LF after every line, the last one included: {"a", "b"} gives "a\r\nb\r\n", and an empty
// list gives an empty string. The trailing break leaves an empty piece after splitting, which
// fillTree drops with SkipEmptyParts.
QString linesOf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

const QString &expense()
{
    // C++ initialises a function-local static once, on first use and in a thread-safe way, so the
    // joining runs a single time. The last line, "+其他费用", is a heading with no tags after it and
    // becomes a heading with no children.
    static const QString text = linesOf({
        QStringLiteral("+饮食"),      QStringLiteral("早饭"),       QStringLiteral("午饭"),
        QStringLiteral("晚饭"),       QStringLiteral("聚餐"),       QStringLiteral("聚会"),
        QStringLiteral("生日"),       QStringLiteral("食品"),       QStringLiteral("饮料"),
        QStringLiteral("酒类"),       QStringLiteral("餐费"),       QStringLiteral("保健品"),
        QStringLiteral("香烟"),       QStringLiteral("吃面"),       QStringLiteral("+交通"),
        QStringLiteral("公交车费"),   QStringLiteral("出租车费"),   QStringLiteral("汽车加油"),
        QStringLiteral("汽车保险"),   QStringLiteral("汽车年检"),   QStringLiteral("停车费"),
        QStringLiteral("高速收费"),   QStringLiteral("国道收费"),   QStringLiteral("+通讯"),
        QStringLiteral("手机费"),     QStringLiteral("固定电话费"), QStringLiteral("小灵通话费"),
        QStringLiteral("上网费"),     QStringLiteral("宽带交费"),   QStringLiteral("+衣服"),
        QStringLiteral("商店购物"),   QStringLiteral("网上购物"),   QStringLiteral("淘宝"),
        QStringLiteral("+美容健身"),  QStringLiteral("美容"),       QStringLiteral("健身"),
        QStringLiteral("美发"),       QStringLiteral("理发"),       QStringLiteral("染发"),
        QStringLiteral("+住房"),      QStringLiteral("物业费"),     QStringLiteral("水费"),
        QStringLiteral("电费"),       QStringLiteral("燃气费"),     QStringLiteral("取暖费"),
        QStringLiteral("有线电视费"), QStringLiteral("房租"),       QStringLiteral("+医疗"),
        QStringLiteral("门诊费"),     QStringLiteral("住院费"),     QStringLiteral("药品费"),
        QStringLiteral("+教育"),      QStringLiteral("学费"),       QStringLiteral("培训费"),
        QStringLiteral("报刊杂志"),   QStringLiteral("图书音像"),   QStringLiteral("+旅游度假"),
        QStringLiteral("飞机票"),     QStringLiteral("火车票"),     QStringLiteral("船票"),
        QStringLiteral("门票"),       QStringLiteral("住宿费"),     QStringLiteral("旅游团费"),
        QStringLiteral("旅游报名费"), QStringLiteral("+税务"),      QStringLiteral("个人所得税"),
        QStringLiteral("利息税"),     QStringLiteral("分红税"),     QStringLiteral("房产税"),
        QStringLiteral("交易税"),     QStringLiteral("其他税"),     QStringLiteral("+其他费用"),
    });
    return text;
}

const QString &income()
{
    // No line here starts with "+", so fillTree puts every tag at the top level and turns off the
    // room for branch marks.
    static const QString text = linesOf({
        QStringLiteral("工资"),     QStringLiteral("奖金"),     QStringLiteral("外快"),     QStringLiteral("礼金"),
        QStringLiteral("中奖"),     QStringLiteral("兼职收入"), QStringLiteral("补助津贴"), QStringLiteral("稿费版税"),
        QStringLiteral("租金收益"), QStringLiteral("借款利息"), QStringLiteral("分红利息"), QStringLiteral("保险赔付"),
        QStringLiteral("保费领取"), QStringLiteral("卖出物品"), QStringLiteral("公务借款"), QStringLiteral("公务报销"),
        QStringLiteral("偶然所得"), QStringLiteral("房屋出租"), QStringLiteral("汽车出租"), QStringLiteral("其他收入"),
    });
    return text;
}

} // namespace TagCatalogue
