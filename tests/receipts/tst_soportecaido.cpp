// A workstation killed after its remittance was posted and before its bank file took
// its name: the next run puts the file in place, with what the posting wrote in it.
#include "RespuestaSiATodo.h"
#include "PruebaRemesas.h"
#include "receipts/SoportesRemesa.h"

#include <QDir>
#include <QProcess>
#include <cstdio>
#include <iostream>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The hook called after posting takes no arguments, so it reaches the session through this
// pointer. It points to a local of hijo() and is valid only while that function runs.
Sesion* g_sesion = nullptr;

// Tells the parent, then waits to be killed.
void paraTrasContabilizar()
{
    std::fputs(("contabilizada " + g_sesion->testigo() + "\n").toUtf8().constData(), stdout);
    // Output to a pipe is buffered; without the flush the parent would not see the line while this
    // process stands still.
    std::fflush(stdout);
    std::string linea;
    // The parent does not write to this input, so the process stays here, between posting and
    // renaming, until it is killed.
    std::getline(std::cin, linea);
}

// The body of the second process, which prepares and runs the remittance as another workstation.
// Its exit codes tell where it stopped: 2 without a session, 3 if the gather failed, 4 if the run
// did not finish, 0 if it did.
int hijo(const QStringList& a)
{
    Sesion sesion;
    if (!AbrePuestoHijo(a, sesion))
        return 2;
    g_sesion = &sesion;
    Estado().EjerDeTrabajo = "24";
    Estado().DaoBaseLiqDeFin = Base(&sesion, "liq_prueba");
    // A new process shares no memory with the parent, so the constants that the test company needs
    // are set again here.
    ConstantesDalVex& k = Constantes();
    k.LongCdDo = 8;
    k.LongCdAs = 2;
    k.LongCdCo = 2;
    k.LongTxCo = 20;
    k.CdMonedaBase = "EURO";
    k.TxMonedaBase = "EUROS";
    k.DibujoCarita = kCarita;
    RespuestaSiATodo r;
    // Must be set before EjecutaRemesa, which is the call that reaches it.
    PonTrasContabilizarRemesa(paraTrasContabilizar);
    QList<FilaRemesa> f;
    DatosRemesa d = DatosDePrueba();
    if (!BuscaRecibosPreparados(d.feDoc, f, d.preparados))
        return 3;
    OrdenaFilasParaSoporte(f);
    d.disquete = false;
    return EjecutaRemesa(d, f) == FinRemesa::Hecha ? 0 : 4;
}

} // namespace

class TstSoporteCaido : public QObject
{
    Q_OBJECT
private slots:
    void muertoTrasContabilizar_data();
    void muertoTrasContabilizar();
};

// The next run writes another file, or one of the same name: then the posted file
// keeps its temporary name and the user is told where it is.
void TstSoporteCaido::muertoTrasContabilizar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("siguiente");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Both names are crossed with each engine, which gives four rows. RB240331.CSB is the name
        // the killed process was about to use.
        QTest::addRow("%s/otro nombre", nombre) << int(m) << "RB240401.CSB";
        QTest::addRow("%s/mismo nombre", nombre) << int(m) << "RB240331.CSB";
    }
}

void TstSoporteCaido::muertoTrasContabilizar()
{
    VELMOR_MOTOR();
    QFETCH(QString, siguiente);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    Constantes().DibujoCarita = kCarita;
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    const QString carpeta = QFileInfo(RutaSoporte()).path();

    QProcess otro;
    otro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same executable again; the first argument makes main() run hijo() instead of the
    // tests.
    otro.start(QCoreApplication::applicationFilePath(),
        QStringList { "--hijo", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QVERIFY(otro.waitForStarted());
    QByteArray salida;
    // The line may arrive in pieces, so reading goes on until its end. The loop also stops if the
    // process ends or stays silent for 60 seconds, and the check below then shows what had
    // arrived.
    while (!salida.contains('\n') && otro.waitForReadyRead(60000))
        salida += otro.readAllStandardOutput();
    QVERIFY2(salida.startsWith("contabilizada "), salida.constData());
    // "contabilizada " is 14 characters long; what follows is the session token, which is also the
    // ending of the temporary file name.
    const QString suyo = QString::fromUtf8(salida.mid(14).trimmed());
    // Killed and not asked to close, so no cleanup of its own runs and the temporary file stays
    // behind.
    otro.kill();
    QVERIFY(otro.waitForFinished());

    // Posted, its file under the temporary name only.
    const QString temporal = "RB240331.CSB.velmor-" + suyo;
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList { temporal });
    const QByteArray escrito = LeeFichero(carpeta + "/" + temporal);
    // One receipt makes five records, 51, 53, 56, 58 and 59, of 164 bytes each.
    QCOMPARE(escrito.size(), 5 * 164);
    // The posting has already used up the prepared row, so repeating the run could not rebuild
    // this file.
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    // The next run must find that session dead, and this may take a while to show after the kill.
    QTRY_VERIFY_WITH_TIMEOUT(!s.sesion().viva(suyo), 30000);

    // The next run.
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "2,00"), "001", "005"));
    DatosRemesa d = DatosDePrueba();
    d.fichero = siguiente;
    d.disquete = false;
    e.cajas().ok(); // the notice of the posted file, before the summary
    QCOMPARE(Remesa(e, d), FinRemesa::Hecha);
    const QByteArray nuevo = LeeFichero(RutaSoporte(siguiente));
    QCOMPARE(nuevo.size(), 5 * 164);
    // Both files have the same size, so the content tells them apart: 1,25 in one and 2,00 in the
    // other.
    QVERIFY(nuevo != escrito);
    const QString aviso = e.cajas().textos().value(0);
    if (siguiente == "RB240331.CSB") {
        QCOMPARE(QDir(carpeta).entryList(QDir::Files), (QStringList { "RB240331.CSB", temporal }));
        QCOMPARE(LeeFichero(carpeta + "/" + temporal), escrito);
        QCOMPARE(aviso,
            "El soporte de una Remesa contabilizada por un puesto que se detuvo queda en " + carpeta + "/" + temporal
                + ", porque su nombre es el de otro soporte: compruebe cuál debe ir al banco y renómbrelo.");
    } else {
        QCOMPARE(QDir(carpeta).entryList(QDir::Files), (QStringList { "RB240331.CSB", "RB240401.CSB" }));
        QCOMPARE(LeeFichero(RutaSoporte()), escrito);
        QCOMPARE(aviso,
            "Un puesto que se detuvo tras contabilizar una Remesa no llegó a dar nombre a su soporte; queda ahora en "
                + RutaSoporte() + ".");
    }
}

// Written by hand in place of the QTest macro because the child mode has to be recognised before
// the tests start. mid(2) removes the program name and the flag, leaving the arguments that
// AbrePuestoHijo reads.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.mid(2));
    TstSoporteCaido t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_soportecaido.moc"
