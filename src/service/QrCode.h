#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A QR code (libqrencode, error correction level M) as a square of dark and light modules.
class QrCode
{
public:
    QrCode() = default;
    // The text as 8-bit data; a null code when it does not fit.
    static QrCode encode(const QByteArray &text);

    bool isNull() const { return m_size == 0; }
    int size() const { return m_size; }
    bool isDark(int x, int y) const;

    // The code for a terminal: two module rows per text line drawn with block characters, with
    // a light margin of two modules. Light modules are the blocks, so the code reads right on the
    // usual light-on-dark terminal.
    QString terminalText() const;

    static constexpr int TerminalMargin = 2;

private:
    int m_size = 0;
    QVector<bool> m_dark;
};
