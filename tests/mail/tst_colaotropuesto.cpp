// A settlement printed again on another workstation while this one mails its queue
// row: each mail goes out whole (the text and the PDF of one print), and the new
// print stays queued until it is sent to its new address. A print that died holding
// a row leaves it to the next mailing run; one still running keeps it.
#include "LecturaPdf.h"
#include "LlaveroMemoria.h"
#include "MultiProceso.h"
#include "PruebaImpreLiquid.h"
#include "ColaPrueba.h"
#include "RespuestaSiATodo.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/EscribePdf.h"
#include "mail/frmMandaMails.h"
#include "settlement/TablasImpreLiquid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kPdf = QStringLiteral("001002_240331_OP.pdf");

// The settlement of 31/03/2024 printed once more: owner 002's PDF goes to his address
// of now. The paper documents go to the file given.
int hijo(const QStringList& argumentos)
{
    QStringList a = argumentos;
    const QString papel = a.takeFirst();
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion))
        return 2;
    PonConstantesFraHonor();
    dos();
    Estado().DiscoDalVex = QStringLiteral("D");
    Estado().DiscoComodos = QStringLiteral("D");
    PonSembradoresModelos({});
    if (!CreaBaseListPrueba() || !AbreBaseListaTbq(QStringLiteral("D"), false) || !AbreBaseComodos())
        return 3;
    ImpresoraPrograma().setOutputFileName(papel);
    RespuestaSiATodo r;
    if (!EsperaBarrera())
        return 4;
    SeleccionImpreLiquid sel;
    QString fin = QStringLiteral("Hecha");
    if (!CompruebaYSeleccionaPuertas(clave(), sel).mensaje.isEmpty())
        fin = QStringLiteral("Seleccion");
    else if (const auto hecho = ListaRelacionGastos(sel, QStringLiteral("00"), true); !hecho || hecho->enPdf != 2)
        fin = QStringLiteral("Impresion");
    return RespondeFin(fin, r.textos);
}

// A print of the settlement killed once it has taken its queue row over, before it
// writes anything: it tells its session's token, then dies.
int imprimeYMuere(const QStringList& argumentos)
{
    Sesion sesion;
    if (!AbrePuestoHijo(argumentos, sesion) || !EsperaBarrera())
        return 2;
    RetencionColaLiquid retencion;
    if (!retencion.retiene({ kPdf }))
        return 3;
    Responde(sesion.testigo());
    std::raise(SIGKILL);
    return 4;
}

// A print of the settlement that holds its queue row and goes on running until the
// test's folder holds the file "fin".
int imprimeYSigue(const QStringList& argumentos)
{
    const QString fin = QDir(argumentos.value(0)).filePath(QStringLiteral("fin"));
    Sesion sesion;
    if (!AbrePuestoHijo(argumentos, sesion))
        return 2;
    RetencionColaLiquid retencion;
    if (!retencion.retiene({ kPdf }) || !EsperaBarrera())
        return 3;
    QDeadlineTimer plazo(30000);
    while (!QFile::exists(fin)) {
        if (plazo.hasExpired())
            return 4;
        QThread::msleep(10);
    }
    return RespondeFin(QStringLiteral("Hecha"), {});
}

QByteArray leeFichero(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Correo {
    QString para, texto;
    QByteArray adjunto;
};

Correo analiza(const ServidorSmtpPrueba::Entregado& m, const QString& carpeta)
{
    const QJsonObject j = ServidorSmtpPrueba::Analiza(m.datos, carpeta);
    const QJsonArray adj = j.value("adjuntos").toArray();
    return { m.destinatarios.join(','), j.value("texto").toString(),
        adj.isEmpty() ? QByteArray() : QByteArray::fromBase64(adj.at(0).toObject().value("datos").toString().toLatin1()) };
}

// The settlement of 31/03/2024 printed here: owner 002's PDF, empty when the print failed.
QByteArray imprimeAqui(EntornoPrueba& e)
{
    ImpresoraPrograma().setOutputFileName(e.ruta("papel.pdf"));
    SeleccionImpreLiquid sel;
    if (!CompruebaYSeleccionaPuertas(clave(), sel).mensaje.isEmpty())
        return {};
    const auto impresa = ListaRelacionGastos(sel, "00", true);
    return impresa && impresa->enPdf == 2 ? leeFichero(CarpetaPdfs() + kPdf) : QByteArray();
}

// The mails delivered to one address, from the desde-th on.
QList<Correo> correosA(const ServidorSmtpPrueba& smtp, const QString& para, const QString& carpeta, qsizetype desde = 0)
{
    QList<Correo> r;
    for (qsizetype i = desde; i < smtp.entregados.size(); ++i)
        if (smtp.entregados.at(i).destinatarios == QStringList { para })
            r << analiza(smtp.entregados.at(i), carpeta);
    return r;
}

} // namespace

class TstColaOtroPuesto : public QObject
{
    Q_OBJECT
private slots:
    void reimpresa_data();
    void reimpresa();
    void retenidaPorMuerta_data() { FilasMotor(); }
    void retenidaPorMuerta();
    void retenidaPorViva_data() { FilasMotor(); }
    void retenidaPorViva();
};

void TstColaOtroPuesto::reimpresa_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("durante"); // printed while the server takes the mail, else before it is read
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, printed before the mail is composed", nombre) << int(m) << false;
        QTest::addRow("%s, printed while the mail is sent", nombre) << int(m) << true;
    }
}

void TstColaOtroPuesto::reimpresa()
{
    VELMOR_MOTOR();
    QFETCH(bool, durante);
    Cola c(motor);
    EntornoPrueba& e = c.e;
    SesionPrueba& s = c.s;
    ServidorSmtpPrueba& smtp = c.smtp;
    QVERIFY(preparaImpre(e, s) && smtp.arrancado());
    const QByteArray primera = imprimeAqui(e);
    QVERIFY(!primera.isEmpty());
    const QString carpeta = CarpetaPdfs();
    // What the second print changes: the owner's address, the name it prints and the
    // premises its text names.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET DirMailPropi = 'otra@ejemplo.es' WHERE CdPro = '002'"));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("CabPuerta") + " SET TxPropi = 'PROPIETARIO NUEVO', TxLocal = 'LOCAL NUEVO' WHERE CdPro = '002'"));

    OpcionesCola o;
    o.carpetaPdf = carpeta;
    o.mascara = MascaraDeImporte(2);

    QList<ResultadoHijo> otro;
    const auto imprimeOtroPuesto = [&] {
        otro = LanzaHijos(1, QStringList { "--hijo", e.ruta("papel2.pdf"), e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    };
    if (durante)
        smtp.alRecibir = [&](const ServidorSmtpPrueba::Entregado& m) {
            if (m.destinatarios == QStringList { "dos@ejemplo.es" })
                imprimeOtroPuesto();
        };
    else
        o.antesDeFila = [&](const FilaEnvioMail& f) {
            if (f.doctoPdf == kPdf)
                imprimeOtroPuesto();
        };
    MandaLiquidacionesPendientes(Kum(), c.a, o);
    QCOMPARE(otro.size(), 1);
    QVERIFY2(otro.first().codigo == 0 && otro.first().lineas.value(0) == "Hecha", qPrintable(otro.first().lineas.join('\n')));
    const QByteArray segunda = leeFichero(carpeta + kPdf);
    QVERIFY(!segunda.isEmpty() && segunda != primera);
    QVERIFY(TextoPaginasPdf(carpeta + kPdf).join('\n').contains("PROPIETARIO NUEVO"));

    // A mail that went out before the print is the first print's, text and PDF.
    const QList<Correo> aDos = correosA(smtp, "dos@ejemplo.es", e.carpeta());
    QCOMPARE(aDos.size(), durante ? 1 : 0);
    if (durante) {
        QCOMPARE(aDos.first().adjunto, primera);
        QVERIFY(!aDos.first().texto.contains("LOCAL NUEVO"));
    }
    // The second print waits in the queue, free, with its address.
    QCOMPARE(Filas(Kum(), "EnviosMail", { "DirecDelMail", "COALESCE(Testigo, '-')" }, "DoctoPdf = ?", { kPdf }),
        QStringList { "otra@ejemplo.es|-" });

    // Sent again from the mail window: it shows the second print's text and sends it.
    smtp.alRecibir = {};
    LlaveroMemoria llavero;
    c.grabaAjustes();
    const int antes = int(smtp.entregados.size());
    frmMandaMails v;
    v.show();
    QVERIFY(v.modoCola());
    e.cajas().limpia();
    v.cmdEnviarCorreo->click();
    QVERIFY(e.cajas().textos().isEmpty());
    QVERIFY(smtp.entregados.size() > antes);
    const QList<Correo> aOtra = correosA(smtp, "otra@ejemplo.es", e.carpeta(), antes);
    QCOMPARE(aOtra.size(), 1);
    QCOMPARE(aOtra.first().adjunto, segunda);
    QVERIFY2(aOtra.first().texto.contains("correspondiente a LOCAL NUEVO"), qPrintable(aOtra.first().texto));
    QCOMPARE(Cuenta(Kum(), "EnviosMail"), 0);
}

// The row held by a print that was killed: the next mailing run sends it as it was
// queued, the first print's text and PDF.
void TstColaOtroPuesto::retenidaPorMuerta()
{
    VELMOR_MOTOR();
    Cola c(motor);
    EntornoPrueba& e = c.e;
    SesionPrueba& s = c.s;
    ServidorSmtpPrueba& smtp = c.smtp;
    QVERIFY(preparaImpre(e, s) && smtp.arrancado());
    const QByteArray primera = imprimeAqui(e);
    QVERIFY(!primera.isEmpty());

    const auto r = LanzaHijos(1, QStringList { "--muere", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().codigo, -1);
    const QString suyo = r.first().lineas.value(0);
    QVERIFY(!suyo.isEmpty() && suyo != s.sesion().testigo());
    QCOMPARE(Filas(Kum(), "EnviosMail", { "Testigo" }, "DoctoPdf = ?", { kPdf }), QStringList { suyo });
    // The server ends the dead client's connection, and its lock with it, a moment after.
    QTRY_VERIFY(!s.sesion().viva(suyo));

    OpcionesCola o;
    o.carpetaPdf = CarpetaPdfs();
    o.mascara = MascaraDeImporte(2);
    const ResumenCola hecho = MandaLiquidacionesPendientes(Kum(), c.a, o);
    QCOMPARE(hecho.enviados, 2);
    QCOMPARE(hecho.pendientes, 0);
    const QList<Correo> aDos = correosA(smtp, "dos@ejemplo.es", e.carpeta());
    QCOMPARE(aDos.size(), 1);
    QCOMPARE(aDos.first().adjunto, primera);
    QCOMPARE(Cuenta(Kum(), "EnviosMail"), 0);
}

// The row held by a print still running: the mail window sends the other and leaves
// it queued; once the print ends it waits there, free, for the next mailing run.
void TstColaOtroPuesto::retenidaPorViva()
{
    VELMOR_MOTOR();
    Cola c(motor);
    EntornoPrueba& e = c.e;
    SesionPrueba& s = c.s;
    ServidorSmtpPrueba& smtp = c.smtp;
    QVERIFY(preparaImpre(e, s) && smtp.arrancado());
    QVERIFY(!imprimeAqui(e).isEmpty());
    QCOMPARE(Cuenta(Kum(), "EnviosMail"), 2);

    HijoAparte otro(QStringList { "--sigue", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QVERIFY(otro.listo());
    const QStringList suyo = Filas(Kum(), "EnviosMail", { "Testigo" }, "DoctoPdf = ?", { kPdf });
    QVERIFY(!suyo.value(0).isEmpty() && suyo.value(0) != s.sesion().testigo());

    LlaveroMemoria llavero;
    c.grabaAjustes();
    frmMandaMails v;
    v.show();
    e.cajas().limpia();
    v.cmdEnviarCorreo->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QVERIFY(correosA(smtp, "dos@ejemplo.es", e.carpeta()).isEmpty());
    QCOMPARE(Filas(Kum(), "EnviosMail", { "Testigo" }, "DoctoPdf = ?", { kPdf }), suyo);
    // A row still queued keeps the window open, ready to send again.
    QVERIFY(v.isVisible());
    QVERIFY(v.cmdEnviarCorreo->isEnabled());

    QFile fin(e.ruta("fin"));
    QVERIFY(fin.open(QIODevice::WriteOnly));
    fin.close();
    const ResultadoHijo r = otro.termina();
    QVERIFY2(r.codigo == 0 && r.lineas.value(0) == "Hecha", qPrintable(QString::number(r.codigo)));
    QCOMPARE(Filas(Kum(), "EnviosMail", { "COALESCE(Testigo, '-')" }, "DoctoPdf = ?", { kPdf }), QStringList { "-" });
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.mid(2));
    if (a.value(1) == "--muere")
        return imprimeYMuere(a.mid(2));
    if (a.value(1) == "--sigue")
        return imprimeYSigue(a.mid(2));
    TstColaOtroPuesto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_colaotropuesto.moc"
