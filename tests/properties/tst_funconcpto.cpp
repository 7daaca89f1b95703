/*
 * Tests the life of a property's concept grid: loading it, checking an edited row and saving it.
 * The helpers load property 001 and turn grid rows and stored rows into strings, so that a whole
 * row is compared at once. A test builds its environment first, then the session, the tables and
 * the sample property, and arranges the answers to message boxes before the call that shows them.
 * Load and save run on each engine through data rows, while the row check and the load without
 * concepts use SQLite alone.
 */
#include "EntornoPrueba.h"
#include "PruebaKum.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "properties/FunConcpto.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;
using namespace std::chrono_literals;

namespace
{

// The mark a row carries in ColMarca. The loader and the row check receive it as an argument, and
// a row without it is neither checked nor stored.
const QString kCarita = QString(QChar(0xAE));

// Loads property 001. Progress messages are kept when a list is given and dropped otherwise. The
// optional is empty when the load gives no grid, as in sinConceptos().
std::optional<MallaTexto> filas(QStringList* progreso = nullptr)
{
    const EstadoSesion& e = Estado();
    return FilasConceptos(
        e.ConexionDalVex, e.DaoBaseKum, e.BaseComodos, "001", kCarita, [&](const QString& t) {
            if (progreso)
                *progreso << t;
        });
}

// Joins the cells in column order without ColOrden: state, mark, record number, code, accounting
// name, column and printed text. An empty cell still leaves its bar, so "N||0|NP|N/PAGO||N/PAGO"
// has no mark and no column.
QString fila(const MallaTexto& m, int f)
{
    QStringList r;
    for (int c = 0; c < ColumnasConcepto; ++c)
        if (c != ColOrden)
            r << m.celda(f, c);
    return r.join('|');
}

// Gives the first row with that code, or -1. Tests that edit the grid use the result directly as a
// row index, so the code they ask for must have been loaded. The orphan row cannot be found by its
// code, because that cell is empty.
int buscaCodigo(const MallaTexto& m, const QString& cdCo)
{
    for (int f = 0; f < m.filas(); ++f)
        if (m.celda(f, ColCdCo) == cdCo)
            return f;
    return -1;
}

// AltaConcepto() is not told a record number, so expected rows ask the table for it. The filter
// needs the property because 002 also has a BA.
qint64 recnoDe(const QString& cdCo)
{
    const Base k = Estado().DaoBaseKum;
    return ValorUnico(
        k, "SELECT RECNO FROM " + k.tabla("Concpto") + " WHERE CdFin = '001' AND CdCo = ?", { cdCo })
        .toLongLong();
}

// One string per stored concept of 001, sorted by code, for instance "BA|1|Bancos 2". It serves
// both as an expected result and as a picture to compare before and after a save.
QStringList conceptos()
{
    return Filas("Concpto", "CdCo, NdColumna, TxCoKUM", "001", "CdCo");
}

// Property 001 with column 001, two concepts of its own and two whose accounting
// concept is gone.
void finca001()
{
    QVERIFY(AltaFinca("001", 1));
    QVERIFY(AltaColumna("001", 1, "GENERAL", "100"));
    QVERIFY(AltaConcepto("001", "BA", 1, "Banco liq"));
    // Column 0 has no AltaColumna() of its own and comes back from the load as "000".
    QVERIFY(AltaConcepto("001", "CA", 0, "Caja liq"));
    QVERIFY(AltaConcepto("001", "HO", 1, "Honorarios"));
    QVERIFY(AltaConcepto("001", "ZZ", 1, "Viejo"));
    // The same code in another property shows whether a save strays outside 001.
    QVERIFY(AltaConcepto("002", "BA", 1, "Otra finca"));
}

// What the row check needs besides the grid. finca001() gives the property column 001 and no 007,
// which is why 007 is refused as unknown.
ContextoConcepto contexto()
{
    return { Estado().DaoBaseKum, "001", kCarita, {} };
}

} // namespace

class TstFunConcpto : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each of its data rows, so
    // the global Estado() left by one engine or case does not reach the next.
    void init() { ReiniciaEstadoPrueba(); }
    // The data rows are the engines; VELMOR_MOTOR() in the test body supplies the row's engine as
    // motor.
    void tablaDeTrabajo_data() { FilasMotor(); }
    void tablaDeTrabajo();
    void sinConceptos();
    void compruebaFila_data();
    void compruebaFila();
    void graba_data() { FilasMotor(); }
    void graba();
    void grabaFallida_data();
    void grabaFallida();
};

void TstFunConcpto::tablaDeTrabajo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    // The session takes the environment, so it is declared after it and, as locals die in reverse
    // order, is destroyed before it.
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    e.cajas().aceptaAvisos();

    QStringList progreso;
    const std::optional<MallaTexto> m = filas(&progreso);
    QVERIFY(m);
    // Of the two orphans the first in code order is shown, first as its code is empty;
    // the second is refused as a duplicate and left out.
    const QString duplicado = "Hay mas de 1 Rgtro del concepto ZZ en Conta. Se desprecia";
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, duplicado);
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(4) + duplicado + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas().first().estilo, vbInformation);
    // 16 accounting concepts less GP, and the orphan.
    QCOMPARE(m->filas(), 16);
    // HO has a record but no accounting concept. It comes first, in state E and already marked,
    // with code and accounting name empty while record number, column and text are kept.
    QCOMPARE(fila(*m, 0), "E|" + kCarita + "|" + QString::number(recnoDe("HO")) + "|||001|Honorarios");
    QCOMPARE(buscaCodigo(*m, "ZZ"), -1);
    // A concept with a record loads as V, unmarked and with its own text; the stored column 1 is
    // shown as "001".
    QCOMPARE(
        fila(*m, buscaCodigo(*m, "BA")), "V||" + QString::number(recnoDe("BA")) + "|BA|BANCOS|001|Banco liq");
    QCOMPARE(
        fila(*m, buscaCodigo(*m, "CA")), "V||" + QString::number(recnoDe("CA")) + "|CA|CAJA|000|Caja liq");
    // NP has no record in 001, so it loads as N with record number 0, no column and the accounting
    // name as proposed text.
    QCOMPARE(fila(*m, buscaCodigo(*m, "NP")), QString("N||0|NP|N/PAGO||N/PAGO"));
    QCOMPARE(buscaCodigo(*m, "GP"), -1);
    QCOMPARE(progreso.first(), QString("Generando el Fichero Comodo"));
    QVERIFY(progreso.contains("Fin Generación del Fichero Comodo"));
    QVERIFY(progreso.contains("NP = N/PAGO"));

    // Each load has a table of its own; the one before is dropped.
    const QString primera = TablaComodo();
    // TablaComodo() names the table of the latest load, so the first name had to be kept before
    // loading again.
    QVERIFY(ExisteTabla(Estado().BaseComodos, primera));
    QVERIFY(filas());
    QVERIFY(TablaComodo() != primera);
    QVERIFY(!ExisteTabla(Estado().BaseComodos, primera));
    QVERIFY(ExisteTabla(Estado().BaseComodos, TablaComodo()));
}

// With the accounting concepts deleted, the load ends in one notice and an empty optional, not in
// a grid without rows.
void TstFunConcpto::sinConceptos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("001"));
    const Base d = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Concep")));
    e.cajas().ok();
    QVERIFY(!filas());
    const QString t = "¡¡¡  NO EXISTEN CONCEPTOS EN CONTABILIDAD !!!";
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, t);
    QCOMPARE(e.cajas().cajas().first().texto, SaltosDeLinea(4) + t + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
}

// A respuesta of 0 means that no question is expected, and an empty mensaje that no box is. A row
// that passes ends as N with record 0, as V with a record, and as A with a record but no code; a
// refused one ends as E.
void TstFunConcpto::compruebaFila_data()
{
    QTest::addColumn<QString>("cdCo");
    QTest::addColumn<QString>("recno");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("pasa");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("estilo");

    const QString sinCol = "Indicar Columna de Reparto del Concepto, aunque sea CERO";
    const QString noExiste = "No existe Columna de Reparto con el Código Indicado";
    const QString sinTexto = "Indicar Concepto a Imprimir en las Liquidaciones";
    const QString cero = "Con valor '000' ... ¿Decidirá la Columna al Liquidar'?";
    QTest::newRow("nueva correcta") << "NP"
                                    << "0"
                                    << "001"
                                    << "Pagos" << false << 0 << true << "N"
                                    << "" << 0;
    QTest::newRow("con registro") << "NP"
                                  << "12"
                                  << "001"
                                  << "Pagos" << false << 0 << true << "V"
                                  << "" << 0;
    QTest::newRow("sin columna") << "NP"
                                 << "0"
                                 << ""
                                 << "Pagos" << false << 0 << false << "E" << sinCol << int(vbCritical);
    // The lenient check lets an unfinished row through with column and text both empty, and it
    // stays N.
    QTest::newRow("sin columna, en la fila") << "NP"
                                             << "0"
                                             << ""
                                             << "" << true << 0 << true << "N"
                                             << "" << 0;
    // Column 000 passes after a Yes. The second button is the default, so pressing Enter without
    // reading means No.
    QTest::newRow("000 al liquidar") << "NP"
                                     << "0"
                                     << "000"
                                     << "Pagos" << false << int(vbYes) << true << "N" << cero
                                     << int(vbYesNo + vbQuestion + vbDefaultButton2);
    QTest::newRow("000 no") << "NP"
                            << "0"
                            << "000"
                            << "Pagos" << false << int(vbNo) << false << "E" << cero
                            << int(vbYesNo + vbQuestion + vbDefaultButton2);
    // Being lenient excuses an empty column, not one that the property does not have.
    QTest::newRow("columna ajena") << "NP"
                                   << "0"
                                   << "007"
                                   << "Pagos" << true << 0 << false << "E" << noExiste << int(vbInformation);
    QTest::newRow("sin texto") << "NP"
                               << "0"
                               << "001"
                               << "" << false << 0 << false << "E" << sinTexto << int(vbCritical);
    // No code but record 12 is an orphan: passing the check turns it into A.
    QTest::newRow("huerfana") << ""
                              << "12"
                              << "001"
                              << "Viejo" << false << 0 << true << "A"
                              << "" << 0;
}

void TstFunConcpto::compruebaFila()
{
    QFETCH(QString, cdCo);
    QFETCH(QString, recno);
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(bool, lenient);
    QFETCH(int, respuesta);
    QFETCH(bool, pasa);
    QFETCH(QString, estado);
    QFETCH(QString, mensaje);
    QFETCH(int, estilo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    // Both rows hold the same values and only row 0 gets the mark, so row 1 can show that values
    // refused in a marked row are ignored in an unmarked one.
    MallaTexto m(2, ColumnasConcepto);
    for (int f = 0; f < 2; ++f) {
        m.pon(f, ColEstado, "N");
        m.pon(f, ColRecno, recno);
        m.pon(f, ColCdCo, cdCo);
        m.pon(f, ColNdColumna, columna);
        m.pon(f, ColTxCoKUM, texto);
    }
    m.pon(0, ColMarca, kCarita);
    if (respuesta)
        e.cajas().responde(respuesta);
    else if (!mensaje.isEmpty())
        e.cajas().ok();
    // Starts outside the grid, so a refusal that did not set the column would fail the comparison
    // below.
    int col = -1;
    QCOMPARE(CompruebaFilaConcepto(m, 0, lenient, contexto(), &col), pasa);
    QCOMPARE(m.celda(0, ColEstado), estado);
    QCOMPARE(m.celda(0, ColMarca), kCarita);
    // A refusal points at the cell to correct. Empty, 000 and 007 concern the column; the refusal
    // that remains is the missing text.
    if (!pasa)
        QCOMPARE(col, columna.isEmpty() || columna == "000" || columna == "007" ? ColNdColumna : ColTxCoKUM);
    QCOMPARE(e.cajas().cajas().size(), mensaje.isEmpty() ? 0 : 1);
    if (!mensaje.isEmpty()) {
        const Caja c = e.cajas().cajas().first();
        QCOMPARE(c.titulo, mensaje);
        QCOMPARE(c.estilo, estilo);
        QVERIFY(c.texto.contains(mensaje));
    }
    // An unmarked row is not looked at.
    e.cajas().limpia();
    QVERIFY(CompruebaFilaConcepto(m, 1, lenient, contexto()));
    QCOMPARE(m.celda(1, ColEstado), QString("N"));
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstFunConcpto::graba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    e.cajas().aceptaAvisos();
    // The save is given both grids: this one as it was loaded, and the edited copy.
    const MallaTexto cargada = *filas();
    MallaTexto m = cargada;
    // Writes the edit straight into the cells without CompruebaFilaConcepto(), so the state given
    // here is the one the save acts on. With marca false the row is changed but must not be
    // stored.
    auto cambia = [&](const QString& cdCo, const QString& estado, const QString& columna,
                      const QString& texto, bool marca = true) {
        const int f = buscaCodigo(m, cdCo);
        m.pon(f, ColEstado, estado);
        m.pon(f, ColNdColumna, columna);
        m.pon(f, ColTxCoKUM, texto);
        m.pon(f, ColMarca, marca ? kCarita : QString());
    };
    cambia("NP", "N", "000", "Pagos"); // added
    cambia("BA", "V", "001", "Bancos 2"); // changed
    cambia("CA", "A", "000", "Caja liq"); // deleted
    cambia("SP", "A", "001", "Nada"); // cancelled without a record: nothing
    cambia("TA", "N", "001", "Sin marca", false);
    // The orphan shown is deleted; the one left out stays as it is.
    m.pon(0, ColEstado, "A");

    // The load had already marked row 0, so setting its state to A is enough to delete HO.
    QCOMPARE(GrabaConceptos(Estado().DaoBaseKum, Estado().ConexionDalVex, "001", m, cargada, 0ms), Grabacion::Hecha);
    // Of BA, CA, HO and ZZ, the records of CA and HO go and BA takes its new text. NP comes in
    // with "000" stored as 0, while SP and TA leave no record.
    QCOMPARE(conceptos(), (QStringList { "BA|1|Bancos 2", "NP|0|Pagos", "ZZ|1|Viejo" }));
    QCOMPARE(Filas("Concpto", "CdCo, TxCoKUM", "002", "CdCo"), QStringList { "BA|Otra finca" });
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QCOMPARE(s.sesion().profundidad(), 0);
}

// Two engines by three failures give six rows. The engine column is filled by hand because each
// engine has to be combined with a case.
void TstFunConcpto::grabaFallida_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("titulo");
    // The first element spells out std::pair because bare braces have no type to deduce the list
    // from; the second then takes the same type.
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s desaparecido", nombre) << int(m) << "desaparecido"
                                                 << "Concepto 'BA' HA DESAPARECIDO";
        QTest::addRow("%s duplicado", nombre) << int(m) << "duplicado"
                                              << "Concepto '001SP' ESTA DUPLICADO";
        QTest::addRow("%s fallo", nombre) << int(m) << "fallo"
                                          << "Descripción del Error Producido";
    }
}

void TstFunConcpto::grabaFallida()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    e.cajas().aceptaAvisos();
    const MallaTexto cargada = *filas();
    // Drops the load's notice about ZZ, so that the single box counted below comes from the save.
    e.cajas().limpia();
    MallaTexto m = cargada;
    // Written in code order: NP first, then SP, then the change of BA... the failing
    // row comes after rows already written.
    for (const auto& [cdCo, col] : { std::pair { "NP", "001" }, { "SP", "000" } }) {
        // The loaded state N and the proposed text are kept, so a column and the mark are enough
        // to make the row one to insert.
        const int f = buscaCodigo(m, cdCo);
        m.pon(f, ColNdColumna, col);
        m.pon(f, ColMarca, kCarita);
    }
    const int ba = buscaCodigo(m, "BA");
    m.pon(ba, ColTxCoKUM, "Cambiado");
    m.pon(ba, ColMarca, kCarita);
    const Base k = Estado().DaoBaseKum;
    // The interference falls between load and save: the record of BA vanishes under a pending
    // change, SP gets a record that the loaded grid does not know, or the insert of SP is made to
    // fail in the database.
    if (caso == "desaparecido")
        QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Concpto") + " WHERE CdFin = '001' AND CdCo = 'BA'"));
    else if (caso == "duplicado")
        QVERIFY(AltaConcepto("001", "SP", 1, "Otro puesto"));
    else
        QVERIFY(FallaAlInsertar(k, "Concpto", "CdCo", "SP"));
    // Taken after the interference, so the last comparison covers the save alone. In the duplicate
    // case it already holds "SP|1|Otro puesto".
    const QStringList antes = conceptos();

    QCOMPARE(GrabaConceptos(k, Estado().ConexionDalVex, "001", m, cargada, 0ms), Grabacion::Fallida);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, titulo);
    // For a database failure the title is compared but not the text or style.
    if (caso != "fallo") {
        QCOMPARE(c.texto, SaltosDeLinea(4) + titulo + SaltosDeLinea(6));
        QCOMPARE(c.estilo, int(vbCritical));
    }
    // Rows written before the failing one must be undone with it.
    QCOMPARE(conceptos(), antes);
    // A failed save leaves the semaphore and the session depth as a successful one does, at V and
    // 0.
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QCOMPARE(s.sesion().profundidad(), 0);
}

// The class uses Q_OBJECT inside a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TstFunConcpto)
#include "tst_funconcpto.moc"
