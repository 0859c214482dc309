#pragma once

#include <QString>

// The payment services whose bills can be imported.
enum class BillSource { Alipay, WeChat };

// "支付宝" or "微信": how the book and the windows name the service.
inline QString billSourceName(BillSource source)
{
    return source == BillSource::Alipay ? QStringLiteral("支付宝") : QStringLiteral("微信");
}
