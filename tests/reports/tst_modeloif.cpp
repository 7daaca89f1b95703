#include "CajasEnTransaccion.h"
#include "PuestoInformes.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "reports/FlsListadosAdo.h"
#include "reports/ImpresionListado.h"
#include "reports/ModBaselistTransitorio.h"
#include "schema/FunDefTabla.h"

#include <QSqlRecord>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The store's twin checks, the built-in financial report "MODELO" and its print
// definitions, on both engines.
class TstModeloIF : public QObject
{
    Q_OBJECT
private slots:
    void init() { EstadoListado() = EstadoImpresionListado(); }
    void gemelo_data() { FilasMotor(); }
    void gemelo();
    void lineasAntiguas_data() { FilasMotor(); }
    void lineasAntiguas();
    void otraImpresora_data() { FilasMotor(); }
    void otraImpresora();
    void siembraFallaEncontrada_data() { FilasMotor(); }
    void siembraFallaEncontrada();
    void siembraFallaTrasCrear_data() { FilasMotor(); }
    void siembraFallaTrasCrear();
    void cajaTabla();
};

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

void abreStore(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseList("D", false));
    e.cajas().limpia();
}

int filas(const QString& tabla, const QString& condicion = "1 = 1")
{
    return ValorUnico(store(), "SELECT count(*) FROM " + store().tabla(tabla) + " WHERE " + condicion).toInt();
}

QStringList columna(const QString& sql)
{
    QStringList r;
    auto q = Consulta(store(), sql);
    while (q && q->next())
        r << (q->value(0).isNull() ? QString("null") : q->value(0).toString());
    return r;
}

} // namespace

void TstModeloIF::gemelo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    QVERIFY(AbreBaselistDao(false));
    QCOMPARE(e.cajas().cajas().size(), 0);

    QCOMPARE(filas("TblIFtxcdif"), 1);
    QCOMPARE(columna("SELECT NumeroCols FROM " + store().tabla("TblIFtxcdif")), QStringList({ "6" }));
    QStringList cond;
    for (int i = 0; i <= 45; i += 3)
        cond << QString("%1").arg(i, 5, 10, QChar('0'));
    QCOMPARE(columna("SELECT CondEdit FROM " + store().tabla("TblIFlineas") + " ORDER BY Recno"), cond);
    QCOMPARE(columna("SELECT AQlinsuma FROM " + store().tabla("TblIFlineas") + " WHERE Linea = '30'"), QStringList({ "null" }));
    QCOMPARE(columna("SELECT Tamaño FROM " + store().tabla("TblIFlineas") + " WHERE Linea IN ('01', '02') ORDER BY Linea"),
        QStringList({ "9", "8" }));
    QCOMPARE(columna("SELECT Txlinea FROM " + store().tabla("TblIFlineas") + " WHERE Linea = '17'"),
        QStringList({ "Perdidas procedentes del inmovilizado etc " }));
    QCOMPARE(filas("TblIFctacol"), 19);
    QCOMPARE(filas("TblIFctacol", "CtaCon = '71'"), 0);
    QCOMPARE(filas("TblIFctacol", "Linea = '02'"), 8);
    QCOMPARE(filas("TblIFTxCols"), 6);
    // The columns field by field: an empty figure is the empty text, not an unset one.
    QCOMPARE(columna("SELECT Orden || '|' || columna || '|' || txColumna || '|' || TipField || '|' || Size || '|' || "
                     "coalesce(DATO, 'null') || '|' || coalesce(CAST(Coef AS TEXT), '-') || '|' || "
                     "coalesce(CAST(Coloper1 AS TEXT), '-') || '|' || coalesce(Operador, '-') || '|' || "
                     "coalesce(CAST(Coloper2 AS TEXT), '-') || '|' || coalesce(LineaFija, '-') FROM "
            + store().tabla("TblIFTxCols") + " ORDER BY Orden"),
        QStringList({ "1|1|Codigo|10|5||-|-|-|-|-", "2|2|Descripcion |10|50||-|-|-|-|-",
            "3|3|Importe Mes|7|10|MMT|-1|-|-|-|-", "4|4|% S/Venta|7|8||-|3|%|3|01",
            "5|5|Importe Acum|7|10|SF|-1|-|-|-|-", "6|6|% S/vta A|7|8||-|5|%|5|01" }));
    // Two styles: the totals, sales included, in italics at 9 points.
    QCOMPARE(columna("SELECT Linea FROM " + store().tabla("TblIFlineas")
                 + " WHERE Fuente = 'Arial' AND Cursiva = 1 AND Negrita = 1 AND Subrayado = 0 AND Tamaño = 9"
                   " ORDER BY Recno"),
        QStringList({ "01", "09", "111", "191", "30" }));
    QCOMPARE(filas("TblIFlineas",
                 "Fuente = 'Arial' AND Cursiva = 0 AND Negrita = 1 AND Subrayado = 0 AND Tamaño = 8"),
        11);

    const QString codigo = CodigoImpresionModelo();
    QCOMPARE(codigo, QString("MODELO        1"));
    auto m = Consulta(store(), "SELECT Codinforme, Largo, Ancho, LineaInicio, Orientacion, NombreImpres FROM "
            + store().tabla("ADOMTOIMPRES"));
    QVERIFY(m && m->next());
    QCOMPARE(m->value(0).toString(), codigo);
    QCOMPARE(QStringList({ m->value(1).toString(), m->value(2).toString(), m->value(3).toString(), m->value(4).toString() }),
        QStringList({ "66", "97", "0", "1" }));
    QVERIFY(!m->next());
    QCOMPARE(columna("SELECT TxCabecera FROM " + store().tabla("ADOLINIMPRES") + " WHERE ClaseLinea = 1"),
        QStringList({ "MODELO IMPRESION" }));
    const QString cols = " FROM " + store().tabla("ADOCOLIMPRES") + " ORDER BY Orden";
    QCOMPARE(columna("SELECT Orden" + cols).join(','), QString("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"));
    QCOMPARE(columna("SELECT Tipo" + cols).mid(0, 6), QStringList({ "C", "C", "N", "N", "N", "N" }));
    QCOMPARE(columna("SELECT Ndeci" + cols).mid(0, 6), QStringList({ "0", "0", "2", "2", "2", "2" }));
    QCOMPARE(columna("SELECT Descripcion" + cols).mid(1, 1), QStringList({ "Descripcion " }));
    const QStringList control = columna("SELECT Ncampo" + cols).mid(6);
    QCOMPARE(control.size(), 9);
    for (const QString& c : control)
        QVERIFY(c.startsWith("VM_"));
    QCOMPARE(columna("SELECT Reorden" + cols).mid(6), QStringList(9, "null"));

    // The print state reads the model's columns: the control ones take no place.
    EstadoListado().CodInformeListado = codigo;
    QVERIFY(TraeColumnasInforme());
    QCOMPARE(EstadoListado().OrdenColumnasListado, QList<qint16>({ 0, 1, 2, 3, 4, 5, 0 }));

    // A second start finds everything and adds nothing.
    QVERIFY(AbreBaselistDao(false));
    QCOMPARE(filas("TblIFlineas"), 16);
    QCOMPARE(filas("TblIFctacol"), 19);
    QCOMPARE(filas("TblIFTxCols"), 6);
    QCOMPARE(filas("TblIFtxcdif"), 1);
    QCOMPARE(filas("ADOCOLIMPRES"), 15);
    QCOMPARE(filas("ADOMTOIMPRES"), 1);
    QCOMPARE(e.cajas().cajas().size(), 0);

    // A store seeded earlier, its empty figures unset: they become the empty text at the
    // next opening; a figure given since stays.
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("TblIFTxCols") + " SET DATO = NULL WHERE Orden IN (1, 2, 4)"));
    QVERIFY(Ejecuta(store(), "UPDATE " + store().tabla("TblIFTxCols") + " SET DATO = 'MMT' WHERE Orden = 6"));
    QVERIFY(AbreBaselistDao(false));
    QCOMPARE(columna("SELECT coalesce(DATO, 'null') FROM " + store().tabla("TblIFTxCols") + " ORDER BY Orden"),
        QStringList({ "", "", "MMT", "", "SF", "MMT" }));
    QCOMPARE(filas("TblIFTxCols"), 6);
    QCOMPARE(e.cajas().cajas().size(), 0);

    // Only the four names, as written, seed anything.
    QVERIFY(GeneraModeloIF("TBLIFLINEAS"));
    QVERIFY(GeneraModeloIF("Otra"));
    QCOMPARE(filas("TblIFlineas"), 16);
}

// The older lines table of twelve fields gets the three keys; rows of other reports
// do not stand for the model's.
void TstModeloIF::lineasAntiguas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    DefTabla d;
    d.nombre = "TblIFlineas";
    d.campos = { CampoTexto("Codinforme", 10), CampoTexto("Linea", 12), CampoTexto("Txlinea", 150),
        CampoTexto("CondEdit", 12), CampoTexto("AQlinsuma", 12), CampoTexto("Signo", 1), CampoTexto("Fuente", 125),
        { "Cursiva", "bit", 0, {} }, { "Negrita", "bit", 0, {} }, { "Subrayado", "bit", 0, {} }, CampoEntero("Tamaño") };
    QVERIFY(CreaTablaDefinida(store(), d));
    QVERIFY(Ejecuta(store(), "INSERT INTO " + store().tabla("TblIFlineas") + " (Codinforme, Linea) VALUES ('OTRO', '01')"));
    QVERIFY(AbreBaselistDao(false));
    auto q = Consulta(store(), "SELECT * FROM " + store().tabla("TblIFlineas") + " WHERE 1 = 0");
    QVERIFY(q);
    QCOMPARE(q->record().count(), 15);
    QCOMPARE(q->record().fieldName(14).toLower(), QString("clv3"));
    QCOMPARE(filas("TblIFlineas"), 17);
}

// Another printer gets its own master; the line class and columns are shared.
void TstModeloIF::otraImpresora()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    QVERIFY(AbreBaselistDao(false));
    const QString primera = EstadoListado().ImpresoraListado;
    EstadoListado().ImpresoraListado = " Otra Impresora ";
    QVERIFY(GeneraDefImpresionModeloIF());
    QCOMPARE(filas("ADOMTOIMPRES"), 2);
    QCOMPARE(columna("SELECT NombreImpres FROM " + store().tabla("ADOMTOIMPRES") + " ORDER BY Recno").value(1),
        QString(" Otra Impresora "));
    QCOMPARE(filas("ADOLINIMPRES"), 1);
    QCOMPARE(filas("ADOCOLIMPRES"), 15);
    // The same printer, its blanks aside, adds nothing.
    EstadoListado().ImpresoraListado = "Otra Impresora";
    QVERIFY(GeneraDefImpresionModeloIF());
    EstadoListado().ImpresoraListado = primera;
    QVERIFY(GeneraDefImpresionModeloIF());
    QCOMPARE(filas("ADOMTOIMPRES"), 2);
}

// A model table found without the fields of its rows: the error is told once the
// store's work has ended, the check passes, the later tables are made, and nothing of
// the failed rows stays.
void TstModeloIF::siembraFallaEncontrada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    DefTabla d;
    d.nombre = "TblIFTxCols";
    d.campos = { CampoTexto("Codinforme", 10), CampoEntero("Orden") };
    QVERIFY(CreaTablaDefinida(store(), d));
    e.cajas().aceptaAvisos();
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    QVERIFY(AbreBaselistDao(false));
    QCOMPARE(vigia.dentro(), QStringList());
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(filas("TblIFTxCols"), 0);
    QCOMPARE(filas("ADOMTOIMPRES"), 0);
    QCOMPARE(filas("TblIFctacol", "Codinforme = 'MODELO'"), 19);
    QCOMPARE(filas("TblIFlineas", "Codinforme = 'MODELO'"), 16);
}

// A model table whose rows fail right after it was made: the error box, its message
// with OK alone, false; the tables made stay, and the next opening finds the table,
// tells the error again and goes on.
void TstModeloIF::siembraFallaTrasCrear()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    const int longCdCt = Constantes().LongCdCt;
    Constantes().LongCdCt = 1; // the lines' codes do not fit the new table
    e.cajas().aceptaAvisos();
    {
        CajasEnTransaccion vigia(e.cajas(), s.sesion());
        QVERIFY(!AbreBaselistDao(false));
        QCOMPARE(vigia.dentro(), QStringList());
    }
    Constantes().LongCdCt = longCdCt;
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(e.cajas().textos().at(1), QString("error apertura tabla lineas (DAO)"));
    QCOMPARE(e.cajas().cajas().at(1).estilo & 7, int(vbOKOnly));
    QCOMPARE(filas("TblIFtxcdif", "Codinforme = 'MODELO'"), 1);
    QVERIFY(ExisteTabla(store(), "TblIFlineas"));
    QCOMPARE(filas("TblIFlineas"), 0);
    QVERIFY(!ExisteTabla(store(), "TblIFTxCols"));

    e.cajas().limpia();
    QVERIFY(AbreBaselistDao(false));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(filas("TblIFlineas"), 0);
    QCOMPARE(filas("TblIFTxCols", "Codinforme = 'MODELO'"), 6);
}

// A store table the twin cannot open: its box asks, with the question icon, Cancel,
// Try Again and Continue, and the opening fails.
void TstModeloIF::cajaTabla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    abreStore(e, s);
    const Base& b = store();
    QVERIFY(Ejecuta(b, "DROP TABLE " + b.tabla("ADOMTOIMPRES")));
    QVERIFY(Ejecuta(b, "CREATE TABLE " + b.tabla("Perdida") + " (x INTEGER)"));
    QVERIFY(Ejecuta(b, "CREATE VIEW " + b.tabla("ADOMTOIMPRES") + " AS SELECT x FROM Perdida"));
    QVERIFY(Ejecuta(b, "DROP TABLE " + b.tabla("Perdida")));
    e.cajas().aceptaAvisos();
    QVERIFY(!AbreBaselistDao(false));
    const QString texto = "No ha podido generarse la tabla de definicion de LOS MAESTROS del Informe (DAO):";
    const Caja& c = e.cajas().cajas().last();
    QCOMPARE(c.texto, SaltosDeLinea(4) + texto + SaltosDeLinea(4) + QString(20, ' ') + "Avisar a Velmor S.L.");
    QCOMPARE(c.estilo, int(vbCancelTryContinue + vbQuestion));
    QCOMPARE(c.titulo, QString("'Generacion Colores para Visualizaciones'"));
}

QTEST_MAIN(TstModeloIF)
#include "tst_modeloif.moc"
