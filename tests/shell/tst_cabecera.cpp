/*
 * Checks what the window header shows: the company and user labels, the title, the date and time
 * strings and the label positions. The label cases open a test database, let prepara() spoil one
 * row, seed the session state with old values and then compare both the returned texts and the
 * state that LeeTextosCabecera rewrites. The remaining tests call the formatting and layout
 * functions with fixed inputs. Session state is global, so init() resets it before each data row.
 */
#include "EntornoPrueba.h"
#include "PuestoPrueba.h"
#include "core/FunPuesto.h"
#include "platform/Registro.h"
#include "shell/FunCabecera.h"

using namespace velmor;
using namespace velmor::prueba;

class TstCabecera : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void textos_data();
    void textos();
    void titulo_data();
    void titulo();
    void horas();
    void colocacion();
};

namespace
{

// Travels through the data table as int and is cast back in textos(); NombreNulo also decides
// there whether a message box is expected.
enum Preparacion { Nada, SinDatNif, EmpresaNula, NombreNulo, UsuarioNulo };

// Changes the database after it is opened and before the header is read. A failed QVERIFY returns
// from this function alone, so textos() still runs on to its own comparisons.
void prepara(Preparacion p)
{
    const Base& b = Estado().ConexionVelmor;
    switch (p) {
    case Nada:
        break;
    // The company row stays, so its two abbreviations are still read; what is lost is the name,
    // and the label shows the key that was looked up instead.
    case SinDatNif:
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("DatNif") + " WHERE DN_Nif = ?", { "P0000001H" }));
        break;
    // Adds a separate company instead of altering PRUEBA. Its Null country and tax number come out
    // as empty text in the label, and its Null abbreviations as empty strings.
    case EmpresaNula:
        QVERIFY(Ejecuta(b,
            "INSERT INTO " + b.tabla("Nw_Empresas")
                + " (EM_KeyEmp, EM_CdPais, EM_Nif, EM_TxAbr1, EM_TxAbr2) VALUES (?, NULL, NULL, NULL, NULL)",
            { "NULA" }));
        break;
    case NombreNulo:
        QVERIFY(Ejecuta(
            b, "UPDATE " + b.tabla("DatNif") + " SET DN_TxNif = NULL WHERE DN_Nif = ?", { "P0000001H" }));
        break;
    case UsuarioNulo:
        QVERIFY(Ejecuta(
            b, "UPDATE " + b.tabla("Usuarios") + " SET USU_TxUsu = NULL WHERE USU_KeyUsu = ?", { "JEFE" }));
        break;
    }
}

} // namespace

// The expected company label is the key, a colon, a space and then the name or the reason it was
// not found. Lookup failures are therefore part of the label, not a message box.
void TstCabecera::textos_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("preparacion");
    QTest::addColumn<QString>("lblTxEmp");
    QTest::addColumn<QString>("lblTxUsu");
    QTest::addColumn<QString>("abr1");
    QTest::addColumn<QString>("abr2");
    QTest::newRow("empresa de pruebas") << "PRUEBA"
                                        << "JEFE" << int(Nada) << "PRUEBA: EMPRESA DE PRUEBAS"
                                        << "USUARIO JEFE"
                                        << "PRUEBA"
                                        << "S.L.";
    QTest::newRow("empresa del sistema") << "SYSTEM"
                                         << "JEFE" << int(Nada) << "SYSTEM: CUENTA DEL SISTEMA"
                                         << "USUARIO JEFE"
                                         << "SYS"
                                         << "TEM";
    // The abbreviations are expected empty, not ANT1 and ANT2: a company that is not found still
    // overwrites the old ones.
    QTest::newRow("empresa inexistente") << "ZZ"
                                         << "JEFE" << int(Nada) << "ZZ: La Empresa «ZZ» NO INEXISTENTE"
                                         << "USUARIO JEFE"
                                         << ""
                                         << "";
    QTest::newRow("sin dirección principal")
        << "PRUEBA"
        << "JEFE" << int(SinDatNif) << "PRUEBA: DatNif «ES» «P0000001H» «000» Inexistente"
        << "USUARIO JEFE"
        << "PRUEBA"
        << "S.L.";
    QTest::newRow("país y nif nulos") << "NULA"
                                      << "JEFE" << int(EmpresaNula) << "NULA: DatNif «» «» «000» Inexistente"
                                      << "USUARIO JEFE"
                                      << ""
                                      << "";
    // A Null name shows the error box and leaves the name as it was.
    QTest::newRow("nombre nulo") << "PRUEBA"
                                 << "JEFE" << int(NombreNulo) << "PRUEBA: ANTERIOR"
                                 << "USUARIO JEFE"
                                 << "PRUEBA"
                                 << "S.L.";
    QTest::newRow("usuario sin nombre") << "PRUEBA"
                                        << "JEFE" << int(UsuarioNulo) << "PRUEBA: EMPRESA DE PRUEBAS"
                                        << "Usuario «JEFE» = Nombre Nulo"
                                        << "PRUEBA"
                                        << "S.L.";
    QTest::newRow("usuario inexistente") << "PRUEBA"
                                         << "X1" << int(Nada) << "PRUEBA: EMPRESA DE PRUEBAS"
                                         << "Usuario «X1» INEXISTENTE"
                                         << "PRUEBA"
                                         << "S.L.";
}

void TstCabecera::textos()
{
    QFETCH(QString, empresa);
    QFETCH(QString, usuario);
    QFETCH(int, preparacion);
    QFETCH(QString, lblTxEmp);
    QFETCH(QString, lblTxUsu);
    QFETCH(QString, abr1);
    QFETCH(QString, abr2);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    prepara(Preparacion(preparacion));
    EstadoSesion& est = Estado();
    est.KeyEmpActiva = empresa;
    est.KeyUsuActivo = usuario;
    est.EjerDeTrabajo = "09";
    // These three values differ from the results expected in the other rows, so a field that the
    // read leaves untouched is noticed. ANTERIOR survives in the Null name row alone.
    est.TxEmpActiva = "ANTERIOR";
    est.TxAbr1EmpActiva = "ANT1";
    est.TxAbr2EmpActiva = "ANT2";
    if (preparacion == NombreNulo)
        e.cajas().ok();
    const TextosCabecera t = LeeTextosCabecera(QDateTime(QDate(2009, 3, 5), QTime(17, 4, 9)));
    QCOMPARE(t.lblTxEmp, lblTxEmp);
    // The state keeps the name without its prefix: for PRUEBA, 6 characters plus 2 for the colon
    // and space are skipped, leaving EMPRESA DE PRUEBAS.
    QCOMPARE(est.TxEmpActiva, lblTxEmp.mid(empresa.size() + 2));
    QCOMPARE(t.lblTxUsu, lblTxUsu);
    QCOMPARE(est.TxAbr1EmpActiva, abr1);
    QCOMPARE(est.TxAbr2EmpActiva, abr2);
    QCOMPARE(t.lblTxNdEjer, QString(" 09 "));
    QCOMPARE(t.lblTxHora, QString("05 Marzo 2009  17:04:09"));
    QCOMPARE(t.lblTelefono, TextoTelefono());
    if (preparacion == NombreNulo) {
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
        QVERIFY(e.cajas().cajas().first().texto.contains("Uso no válido de Null: DN_TxNif"));
    } else {
        QVERIFY(e.cajas().cajas().isEmpty());
    }

    // A second read with no year: the label is the year between two spaces, so the two spaces
    // remain. The Null name is met again, so that row needs another answer queued beforehand.
    est.EjerDeTrabajo.clear();
    if (preparacion == NombreNulo)
        e.cajas().ok();
    QCOMPARE(LeeTextosCabecera().lblTxNdEjer, QString("  "));
}

// The suffix is expected when the program name contains DalVex, in capitals or not and at any
// position, unless the name also carries 07. The last row shows that 07 without DalVex changes
// nothing.
void TstCabecera::titulo_data()
{
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("velmor") << "velmor"
                            << "velmor, Versión 2009.03.0090";
    QTest::newRow("DalVex") << "DalVex"
                            << "DalVex, Versión 2009.03.0090  «N.P.G.C.»";
    QTest::newRow("dalvex en minúsculas") << "kumdalvex"
                                          << "kumdalvex, Versión 2009.03.0090  «N.P.G.C.»";
    // "07": a program of the 1990 chart.
    QTest::newRow("DalVex del plan viejo") << "DalVex07"
                                           << "DalVex07, Versión 2009.03.0090";
    QTest::newRow("07 sin DalVex") << "velmor07"
                                   << "velmor07, Versión 2009.03.0090";
}

void TstCabecera::titulo()
{
    QFETCH(QString, programa);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    Estado().NombrePrograma = programa;
    QCOMPARE(TituloCabecera(programa), titulo);
}

void TstCabecera::horas()
{
    const QDateTime tarde(QDate(2009, 3, 5), QTime(17, 4, 9));
    QCOMPARE(TextoHoraCabecera(tarde), QString("05 Marzo 2009  17:04:09"));
    QCOMPARE(
        TextoHoraCabecera(QDateTime(QDate(2010, 1, 1), QTime(17, 0, 0))), QString("01 Enero 2010  17:00:00"));
    // Just after midnight the hour is written 00, with minutes and seconds padded to two digits.
    QCOMPARE(TextoHoraCabecera(QDateTime(QDate(2010, 12, 31), QTime(0, 0, 5))),
        QString("31 Diciembre 2010  00:00:05"));
    // The clock writes the month in the program's own regional language, whatever the system's.
    QVERIFY(PonConfiguracionRegional());
    // The two formats differ in more than the month's capital: the header puts two spaces before
    // the time and the clock three.
    QCOMPARE(TextoReloj(tarde), QString("05 marzo 2009   17:04:09"));
}

// The numbers follow from a margin and gap of 60. The second column starts at 60 + 300 + 60 = 420,
// and the right-hand labels at 6525 - 60 - 1500 = 4965 and 6525 - 60 - 2500 = 3965. The lower line
// is 210 + 60 = 270 below the upper one.
void TstCabecera::colocacion()
{
    // The designed panel and labels 210 twips high.
    const ColocacionCabecera c = ColocaCabecera(
        QSize(6525, 975), QSize(300, 210), QSize(2000, 210), QSize(1500, 210), QSize(2500, 210));
    QCOMPARE(c.ndEjer, QPoint(60, 341));
    QCOMPARE(c.emp, QPoint(420, 341));
    QCOMPARE(c.telefono, QPoint(4965, 341));
    QCOMPARE(c.usu, QPoint(420, 611));
    QCOMPARE(c.hora, QPoint(3965, 611));
    // A half goes to the even neighbour.
    QCOMPARE(RedondeoPar(340.5), 340);
    // Plain rounding up of halves would give 342 here too; it is the 340.5 case that tells the two
    // rules apart.
    QCOMPARE(RedondeoPar(341.5), 342);
}

QTEST_MAIN(TstCabecera)
#include "tst_cabecera.moc"
