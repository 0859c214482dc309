/*
 * Encodes bytes with libqrencode and keeps the result as a row-major square of dark flags. It then
 * renders that square as terminal text in half-block characters.
 */
#include "QrCode.h"

#include <qrencode.h>

#include <memory>

QrCode QrCode::encode(const QByteArray &text)
{
    QrCode code;
    // The unique_ptr frees the library's code on every return path. Version 0 lets libqrencode
    // choose the smallest version that fits the data.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char *>(text.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    // A failed encode returns the default code, whose size 0 makes isNull() true.
    if (!encoded)
        return code;
    code.m_size = encoded->width;
    code.m_dark.resize(qsizetype(code.m_size) * code.m_size);
    for (qsizetype i = 0; i < code.m_dark.size(); ++i)
        code.m_dark[i] = (encoded->data[i] & 1) != 0; // bit 0 is the module's colour
    return code;
}

bool QrCode::isDark(int x, int y) const
{
    // Coordinates outside the square read as light, and that is what draws the margin in
    // terminalText().
    return x >= 0 && y >= 0 && x < m_size && y < m_size && m_dark.at(qsizetype(y) * m_size + x);
}

QString QrCode::terminalText() const
{
    if (isNull())
        return {};
    static const QChar bothLight(0x2588); // █
    static const QChar upperLight(0x2580); // ▀
    static const QChar lowerLight(0x2584); // ▄
    QString text;
    const int first = -TerminalMargin;
    const int last = m_size + TerminalMargin; // exclusive
    // Each text line covers rows y and y+1. For size 21 the rows run from -2 to 22, which is 25
    // rows and 13 lines. On the last line, y+1 is 23, which is not below last, so the bottom half
    // counts as dark and prints blank.
    for (int y = first; y < last; y += 2) {
        for (int x = first; x < last; ++x) {
            const bool topDark = isDark(x, y);
            const bool bottomDark = y + 1 < last ? isDark(x, y + 1) : true;
            // The colours are inverted: a light module is drawn as ink, so that a dark terminal
            // background supplies the code's dark modules.
            if (!topDark && !bottomDark)
                text += bothLight;
            else if (!topDark)
                text += upperLight;
            else if (!bottomDark)
                text += lowerLight;
            else
                text += u' ';
        }
        text += u'\n';
    }
    return text;
}
