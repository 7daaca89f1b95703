#pragma once
// A small SMTP server on the loopback for one test: STARTTLS, implicit TLS or plain,
// AUTH PLAIN, a recipient it refuses, silence or a connection closed after each
// message; it keeps what it receives and counts connections and logins.

#include "mail/ConfigCorreo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>
#include <functional>

namespace velmor::prueba {

class ServidorSmtpPrueba : public QTcpServer {
public:
    enum class Modo { StartTls, Tls, Plano };
    struct Entregado {
        QString remitente;
        QStringList destinatarios;
        QByteArray datos;
    };

    // Makes a self-signed certificate for 127.0.0.1 in `carpeta` (certificado.pem).
    ServidorSmtpPrueba(Modo modo, const QString& carpeta);
    bool arrancado() const { return m_arrancado; }
    QString ficheroCertificado() const { return m_cert; }

    QString rechaza;            // recipient answered with 550
    QList<Entregado> entregados;
    QStringList ordenesEnClaro; // commands received before TLS
    QByteArray credenciales;    // decoded AUTH PLAIN answer
    QByteArray claveEsperada;   // when set, any other password is answered 535
    int conexiones = 0;         // connections accepted
    int intentosAuth = 0;       // AUTH answers received
    bool mudo = false;          // takes connections and never answers
    bool cierraTrasMensaje = false; // closes the connection after each message
    // Called with each message received, before the server answers that it took it.
    std::function<void(const Entregado&)> alRecibir;

    // The message read by Python's email parser: headers From, To, Cc, Bcc, Subject,
    // the text, and the attachments as name and base64 of their bytes.
    static QJsonObject Analiza(const QByteArray& datos, const QString& carpeta);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Modo m_modo;
    bool m_arrancado = false;
    QString m_cert, m_clave;
    QSslCertificate m_certificado;
    QSslKey m_llave;
};

// The outgoing-mail settings saved as the mail windows read them (the password aside).
void GrabaAjustesPrueba(const AjustesCorreo& a);

} // namespace velmor::prueba
