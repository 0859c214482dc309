#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// Why a web request brought no usable body. A reply with an HTTP error status (404, 500, ...)
// is not a failure here: its body is handed over like any other, and the caller's page reader
// decides what it makes of it.
enum class WebError {
    None,
    BadAddress, // not an http or https address
    Network, // no connection, name not found, TLS refused, unsafe redirect, broken transfer
    TimedOut, // no complete reply within the client's time-out
    TooLarge, // the reply grew beyond the client's size cap and was abandoned
};

// The outcome of one GET, as a value: nothing is ever shown to the user from here.
struct WebReply
{
    QByteArray body; // empty whenever error is not None
    WebError error = WebError::None;
    QString errorText; // the network layer's own wording, for diagnostics only
    QString reason; // why, in Chinese, for a message to the user (WebFailureReason); empty when ok
    int httpStatus = 0; // 0 when no HTTP answer arrived

    bool ok() const { return error == WebError::None; }
};

Q_DECLARE_METATYPE(WebReply)
