// Several workstations at once on one remittance and one returns file, each started by
// two and four processes released together.
#include "LectorNorma19.h"
#include "MultiProceso.h"
#include "PruebaDevoluciones.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "core/FunUbicaciones.h"
#include "core/Transaccion.h"
#include "receipts/frmConfecDkBanco.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QDeadlineTimer>
#include <QDir>
#include <QSet>
#include <QThread>

#include <memory>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// A workstation's answers: Yes to every question, OK to a notice; the notices' texts
// kept, each on one line.
class RespuestaPuesto : public Responder
{
public:
    RespuestaPuesto() { m_anterior = PonResponder(this); }
    ~RespuestaPuesto() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        const int botones = caja.estilo & 7;
        if (botones == vbOKOnly)
            textos << caja.texto.simplified();
        return botones == vbYesNoCancel || botones == vbYesNo ? vbYes : vbOK;
    }
    QString pide(const Entrada&) override { return {}; }
    QStringList textos;

private:
    Responder* m_anterior = nullptr;
};

// The mark a workstation holds while the run waits for it (see esperaAlNumerar).
const QString kMarcaCorrida = QStringLiteral("9797, 1");

// The run, once it has read the receipts and numbers its entry, waits until the
// workstation holding kMarcaCorrida gives it back.
bool esperaAlNumerar(const Base& b)
{
    return Ejecuta(b,
               "CREATE FUNCTION " + b.esquema() + ".espera_otro() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                   "pg_advisory_xact_lock(" + kMarcaCorrida + "); RETURN NEW; END $$")
        && Ejecuta(b,
            "CREATE TRIGGER espera AFTER UPDATE ON " + b.tabla("ContarDalVex") + " FOR EACH ROW EXECUTE FUNCTION "
                + b.esquema() + ".espera_otro()");
}

bool abreHijo(const QStringList& a, Sesion& sesion)
{
    if (!AbrePuestoHijo(a, sesion))
        return false;
    Estado().EjerDeTrabajo = "24";
    ConstantesDalVex& k = Constantes();
    k.LongCdDo = 8;
    k.LongCdAs = 2;
    k.LongCdCo = 2;
    k.LongTxCo = 20;
    k.CdMonedaBase = "EURO";
    k.TxMonedaBase = "EUROS";
    return true;
}

int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!abreHijo(a, sesion))
        return 2;
    RespuestaPuesto r;
    QString fin;
    if (tarea == "remesa") {
        DatosRemesa d = DatosDePrueba();
        d.disquete = false;
        QList<FilaRemesa> f;
        if (!BuscaRecibosPreparados(d.feDoc, f, d.preparados))
            return 3;
        OrdenaFilasParaSoporte(f);
        if (!EsperaBarrera())
            return 3;
        r.textos.clear();
        const FinRemesa x = EjecutaRemesa(d, f);
        fin = x == FinRemesa::Hecha ? "Hecha" : x == FinRemesa::Rechazada ? "Rechazada" : "Otra";
    } else if (tarea == "devoluciones") {
        LecturaDevoluciones l;
        if (!LeeDatosDevoluciones(dosOrdenantes(), l) || !EsperaBarrera())
            return 3;
        r.textos.clear();
        const FinDevolucion x = GrabaDevoluciones("DR", "15/03/2024", l.filas);
        fin = x == FinDevolucion::Hecha ? "Hecha" : x == FinDevolucion::Rechazada ? "Rechazada" : "Otra";
    } else if (tarea.startsWith("borra:") || tarea.startsWith("borraEnCorrida:")) {
        // The receipt's movement deleted, as the accounting does with an entry; in the
        // run, once the run has read it and waits for this workstation's mark.
        const bool enCorrida = tarea.startsWith("borraEnCorrida:");
        const Base d = DalVex();
        if ((enCorrida && !ValorUnico(d, "SELECT pg_advisory_lock(" + kMarcaCorrida + ")").isValid()) || !EsperaBarrera())
            return 3;
        if (enCorrida) {
            QDeadlineTimer plazo(30000);
            while (ValorUnico(d, "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND classid = "
                                     "9797 AND objid = 1").toInt() == 0)
                if (plazo.hasExpired())
                    return 5;
                else
                    QThread::msleep(10);
        }
        Transaccion t(&sesion);
        bool borrados = t.activa();
        for (const QString& recno : tarea.section(':', 1).split(','))
            borrados = borrados
                && Ejecuta(d, "DELETE FROM " + d.tabla("Movtos") + " WHERE RECNO = ?", { recno.toInt() });
        fin = borrados && t.confirma() ? "Hecha" : "Otra";
        if (enCorrida)
            ValorUnico(d, "SELECT pg_advisory_unlock(" + kMarcaCorrida + ")");
    } else {
        return 4;
    }
    return RespondeFin(fin, r.textos);
}

// Three receipts of two properties prepared for the bank, their Recnos given.
bool tresPreparados(EntornoPrueba& e, SesionPrueba& s, QList<qint32>* recnos = nullptr)
{
    if (!PreparaRemesas(e, s))
        return false;
    Constantes().DibujoCarita = kCarita;
    if (!AltaFincaRemesa("001") || !AltaFincaRemesa("002", "002", "002")
        || !AltaPagador("001", "005", "JUAN PEREZ") || !AltaPagador("001", "006", "ANA ROS")
        || !AltaPagador("002", "001", "LUIS GIL"))
        return false;
    const qint32 r1 = AltaRecibo("001", "005", "1,25");
    const qint32 r2 = AltaRecibo("001", "006", "0,75");
    const qint32 r3 = AltaRecibo("002", "001", "10");
    if (recnos)
        *recnos = { r1, r2, r3 };
    return r1 != 0 && r2 != 0 && r3 != 0 && AltaPreparado(r1, "001", "005") && AltaPreparado(r2, "001", "006")
        && AltaPreparado(r3, "002", "001");
}

// Exactly one child did it; each other was refused, its messages starting with the
// one given.
void unaHecha(const QList<ResultadoHijo>& r, const QString& rechazo)
{
    int hechas = 0;
    for (const ResultadoHijo& h : r) {
        QVERIFY2(h.codigo == 0 && !h.lineas.isEmpty(),
            qPrintable(QString::number(h.codigo) + ' ' + h.lineas.join('\n')));
        if (h.lineas.first() == "Hecha") {
            ++hechas;
            continue;
        }
        QCOMPARE(h.lineas.first(), QString("Rechazada"));
        QCOMPARE(h.lineas.size(), 2);
        QVERIFY2(h.lineas.at(1).startsWith(rechazo), qPrintable(h.lineas.at(1)));
    }
    QCOMPARE(hechas, 1);
}

// The entries after the Recno balanced and counted in the sums.
void cuadradasYSumadas(qint32 desde, const std::pair<Importe, Importe>& antes)
{
    QCOMPARE(AsientosDescuadrados(desde), QStringList());
    const auto despues = TotalSumas24();
    const auto movtos = TotalMovtos24(desde);
    QCOMPARE((despues.first - antes.first).texto(), movtos.first.texto());
    QCOMPARE((despues.second - antes.second).texto(), movtos.second.texto());
}

} // namespace

class TstConcurrenciaRecibos : public QObject
{
    Q_OBJECT
private slots:
    void remesa_data() { FilasConcurrencia(); }
    void remesa();
    void devoluciones_data() { FilasConcurrencia(); }
    void devoluciones();
    void reciboBorrado_data();
    void reciboBorrado();
};

// Three receipts of two properties remitted once: one file, two entries, each receipt
// cancelled once.
void TstConcurrenciaRecibos::remesa()
{
    VELMOR_MOTOR();
    QFETCH(int, puestos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(tresPreparados(e, s));
    const qint32 desde = UltimoRecno();
    const auto antes = TotalSumas24();
    const QString carpeta = QFileInfo(RutaSoporte()).path();

    const auto r = LanzaHijos(puestos,
        QStringList { "--hijo", "remesa", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    unaHecha(r, "La Remesa ya ha sido contabilizada por otro puesto");
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList { "RB240331.CSB" });
    QCOMPARE(LeeFichero(RutaSoporte()).size(), 9 * 164);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO > ?", { desde }), 5);
    QCOMPARE(
        Filas(DalVex(), "Movtos", { "COUNT(DISTINCT NdAs)", "COUNT(DISTINCT CdDo)" }, "RECNO > ?", { desde }),
        QStringList { "2|2" });
    QCOMPARE(Filas(DalVex(), "Movtos", { "MIN(CSiCan)", "MAX(CSiCan)", "COUNT(DISTINCT NdCancel)" },
                 "RECNO <= ?", { desde }),
        QStringList { "C|C|2" });
    cuadradasYSumadas(desde, antes);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
}

// One returns file posted once: two entries; the others are told which entry holds it.
void TstConcurrenciaRecibos::devoluciones()
{
    VELMOR_MOTOR();
    QFETCH(int, puestos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    const qint32 desde = UltimoRecno();
    const auto antes = TotalSumas24();

    const auto r = LanzaHijos(puestos,
        QStringList { "--hijo", "devoluciones", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    unaHecha(r,
        "El Recibo devuelto de la cuenta 4302012004 con Vto 05/03/2024 ya está contabilizado en el Asiento "
        "Nº ");
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO > ?", { desde }), 5);
    QCOMPARE(
        Filas(DalVex(), "Movtos", { "COUNT(DISTINCT NdAs)", "COUNT(DISTINCT CdDo)" }, "RECNO > ?", { desde }),
        QStringList { "2|2" });
    cuadradasYSumadas(desde, antes);
}

void TstConcurrenciaRecibos::reciboBorrado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("enCorrida");
    QTest::addColumn<int>("borrados");
    QTest::newRow("sqlite, before the run") << int(Motor::SQLite) << false << 1;
    QTest::newRow("postgres, before the run") << int(Motor::PostgreSQL) << false << 1;
    QTest::newRow("sqlite, two before the run") << int(Motor::SQLite) << false << 2;
    QTest::newRow("postgres, two before the run") << int(Motor::PostgreSQL) << false << 2;
    // Only the server lets another workstation delete what the run has read.
    QTest::newRow("postgres, between the run's read and its cancel") << int(Motor::PostgreSQL) << true << 1;
}

// A receipt whose movement another workstation deleted after the remittance window
// gathered it is left out of the file and the entry, keeping its place in the entry's
// order, and named (each of two) in the summary; the others are remitted. One deleted
// while the run posts refuses the run naming it, nothing is written and its
// preparation goes; Undo and New gather again, and the others are remitted.
void TstConcurrenciaRecibos::reciboBorrado()
{
    VELMOR_MOTOR();
    QFETCH(bool, enCorrida);
    QFETCH(int, borrados);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(tresPreparados(e, s, &recnos));
    const bool dos = borrados == 2;
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'S0000001H' WHERE EM_KeyEmp = 'SYSTEM'"));
    VlrIniSubfijoPresentador("P", "000");
    VlrIniEntidadPresentador("P", "2038");
    VlrIniOficinaPresentador("P", "9100");
    const qint32 desde = UltimoRecno();
    const Base liq = Estado().DaoBaseLiqDeFin;
    const QString carpeta = RutaLocal(CarpetaRemesas());

    frmConfecDkBanco w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e.cajas().aceptaAvisos();
    e.cajas().si(); // the date is far from today
    QTest::keyClick(w.txtCdAs, Qt::Key_Return);
    QTest::keyClicks(w.txtFeDoc, "311224");
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QTest::keyClick(w.txtTxCo, Qt::Key_Return);
    QTest::keyClick(w.cmdNew, Qt::Key_Space);
    QCOMPARE(w.estado(), QString("M"));
    QCOMPARE(w.lblNormas->text(), QString("Hay 2 Fincas con 3 Propietarios. Total Rbos 12,00  EUROS"));
    // Enter in the grid opens the presenter's page, where Grabar runs; the receipts are
    // charged on the entry date.
    const auto alPresentador = [&w] {
        QTest::keyClick(w.Flex1, Qt::Key_Return);
        w.txtDts[3]->setFocus(Qt::TabFocusReason);
        w.txtDts[3]->selectAll();
        QTest::keyClicks(w.txtDts[3], w.txtFeDoc->text().remove('/').remove(4, 2));
        QTest::keyClick(w.txtDts[3], Qt::Key_Return);
    };
    alPresentador();

    const QString cuales = dos ? QString::number(recnos.at(0)) + ',' + QString::number(recnos.at(1))
                               : QString::number(recnos.at(0));
    const QStringList borra { "--hijo", (enCorrida ? "borraEnCorrida:" : "borra:") + cuales, e.carpeta() };
    std::unique_ptr<HijoAparte> otro;
    if (enCorrida) {
        QVERIFY(esperaAlNumerar(DalVex()));
        otro = std::make_unique<HijoAparte>(borra + ArgumentosSesion(s, e.ruta("principal.db")));
        QVERIFY(otro->listo());
    } else {
        const auto r = LanzaHijos(1, borra + ArgumentosSesion(s, e.ruta("principal.db")));
        QCOMPARE(r.size(), 1);
        QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n')));
    }

    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si().si(); // permission, diskette ready
    if (!enCorrida)
        RespondeResumen(e, 7);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    if (!enCorrida) {
        QVERIFY2(w.isHidden(), qPrintable(e.cajas().textos().join('|')));
        QVERIFY2(e.cajas().textos().contains(dos
                     ? QString("Recibos no Remesados, borrados en otro puesto: 2\r\n<4302001005 (JUAN PEREZ): 1,25>\r\n"
                               "<4302001006 (ANA ROS): 0,75>")
                     : QString("Recibos no Remesados, borrados en otro puesto: 1\r\n<4302001005 (JUAN PEREZ): 1,25>")),
            qPrintable(e.cajas().textos().join('|')));
        const QStringList ficheros = QDir(carpeta).entryList(QDir::Files);
        QCOMPARE(ficheros.size(), 1);
        const LectorNorma19 l(LeeFichero(carpeta + ficheros.first()));
        QStringList codigos;
        for (int i = 0; i < l.registros.size(); ++i)
            codigos << l.codigo(i) + (l.codigo(i) == "56" ? ":" + l.campo(i, 99, 114).simplified() : QByteArray());
        QCOMPARE(codigos.join(' '),
            QString(dos ? "51 53 56:002 001 58 59" : "51 53 56:001 006 58 53 56:002 001 58 59"));
        // The deleted receipt's place in the entry stays empty.
        QStringList movtos = Filas(DalVex(), "Movtos", { "CdCt", "OrdAsto", "DoH" }, "RECNO > ?", { desde });
        movtos.sort();
        QCOMPARE(movtos,
            dos ? (QStringList { "4302002001|1|H", "5722002|2|D" })
                : (QStringList { "4302001006|2|H", "4302002001|1|H", "5722001|3|D", "5722002|2|D" }));
        QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO <= ? AND CSiCan = 'C'", { desde }), dos ? 1 : 2);
        QCOMPARE(Cuenta(liq, "PreRbos"), 0);
        return;
    }
    if (otro) {
        const ResultadoHijo r = otro->termina();
        QVERIFY2(r.codigo == 0 && r.lineas.value(0) == "Hecha", qPrintable(QString::number(r.codigo) + r.lineas.join('\n')));
    }
    QCOMPARE(e.cajas().textos().last(),
        QString("El Recibo <4302001005 (JUAN PEREZ): 1,25> ya no existe: lo ha borrado otro puesto. Vuelva a "
                "buscar los Recibos para remesar los demás\r\n\r\nNo se ha grabado la Remesa"));
    QVERIFY(w.isVisible());
    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO > ?", { desde }), 0);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CSiCan = 'C'"), 0);
    QVERIFY(QDir(carpeta).entryList(QDir::Files).isEmpty());
    QCOMPARE(Filas(liq, "PreRbos", { "CdFin", "CdPro" }), (QStringList { "001|006", "002|001" }));

    // The remedy: gathered again, and remitted.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.estado(), QString("P"));
    e.cajas().si(); // the date is far from today
    QTest::keyClick(w.cmdNew, Qt::Key_Space);
    QCOMPARE(w.estado(), QString("M"));
    QCOMPARE(w.lblNormas->text(), QString("Hay 2 Fincas con 2 Propietarios. Total Rbos 10,75  EUROS"));
    alPresentador();
    e.cajas().si().si(); // permission, diskette ready
    RespondeResumen(e);
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QVERIFY2(w.isHidden(), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(QDir(carpeta).entryList(QDir::Files).size(), 1);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO > ?", { desde }), 4);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO <= ? AND CSiCan = 'C'", { desde }), 2);
    QCOMPARE(Cuenta(liq, "PreRbos"), 0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstConcurrenciaRecibos t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_concurrenciarecibos.moc"
