#pragma once

#include <QString>
#include <QStringList>

// One row of a payment service's bill, its texts as the file holds them (blanks and tabs around
// them taken off). Both services' columns land here under one name.
struct BillRow
{
    int line = 0; // line of the CSV file or row of the sheet, counted from 1
    QString time; // 交易时间
    QString direction; // 收/支
    QString amount; // 金额 / 金额(元)
    QString category; // 交易分类 (Alipay) / 交易类型 (WeChat)
    QString counterparty; // 交易对方
    QString account; // 对方账号 (Alipay)
    QString goods; // 商品说明 / 商品
    QString method; // 收/付款方式 / 支付方式
    QString status; // 交易状态 / 当前状态
    QString orderNumber; // 交易订单号 / 交易单号
    QString merchantOrderNumber; // 商家订单号 / 商户单号
    QString remark; // 备注
    QStringList shortened; // the columns whose text was too long and was cut, by the preview's names
};
