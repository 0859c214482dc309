#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QList>

class PhoneServiceHost;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QTreeView;

// "手机扫码记账": while the household's service runs on this computer, shows the QR code that
// opens the phone page (address with the household key), the address itself, where the service
// listens, the phones that have sent entries, and the button that turns the service off.
//
// The only place of the desktop program that shows the household key.
class PhoneServiceWindow : public QDialog
{
    Q_OBJECT
public:
    // The window, raised when open already; it is deleted when it closes.
    static PhoneServiceWindow *open(PhoneServiceHost &host, QWidget *parent);

    PhoneServiceWindow(PhoneServiceHost &host, QWidget *parent = nullptr);

    // How often the list of phones is read again while the window is open.
    static constexpr int RefreshMs = 3000;

private:
    void createLayout();
    void fillAddresses();
    void showAddress(int index);
    void refreshPhones();
    void turnOff();

    PhoneServiceHost &m_host;
    QList<QHostAddress> m_phoneHosts;
    QLabel *m_qrCode = nullptr;
    QLabel *m_address = nullptr;
    QComboBox *m_addressChoice = nullptr;
    QLabel *m_listening = nullptr;
    QTreeView *m_phones = nullptr;
    QStandardItemModel *m_phoneModel = nullptr;
    QPushButton *m_turnOff = nullptr;
    QTimer *m_refresh = nullptr;
};
