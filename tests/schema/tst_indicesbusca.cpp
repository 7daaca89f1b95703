#include "DalVexPrueba.h"
#include "core/ConsultaBusca.h"
#include "core/FunTablas.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsKum.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The plan of the search's "begins with" filter on the column, the pattern written
// as a literal (EXPLAIN takes no bound value), sequential scans ruled out so that any
// usable index is taken.
QString planFiltro(const Base& b, const QString& tabla, const QString& campo, const QString& texto)
{
    CondicionSql c = EmpiezaPorSinMayusculas(b, campo, texto);
    const QString literal = "'" + c.valores.value(0).toString().replace("'", "''") + "'";
    c.sql.replace("?", literal);
    if (!Ejecuta(b, "SET enable_seqscan = off"))
        return {};
    QStringList plan;
    auto q = Consulta(b, "EXPLAIN SELECT RECNO FROM " + b.tabla(tabla) + " WHERE " + c.sql);
    while (q && q->next())
        plan << q->value(0).toString();
    Ejecuta(b, "RESET enable_seqscan");
    return plan.join('\n');
}

// The values of the column that begin with the text, as the search finds them.
QStringList empiezanPor(const Base& b, const QString& tabla, const QString& campo, const QString& texto)
{
    const CondicionSql c = EmpiezaPorSinMayusculas(b, campo, texto);
    QStringList r;
    auto q = Consulta(b, "SELECT " + campo + " FROM " + b.tabla(tabla) + " WHERE " + c.sql + " ORDER BY RECNO", c.valores);
    while (q && q->next())
        r << q->value(0).toString();
    return r;
}

const QStringList kNombres = { "NÚÑEZ PEÑA, ANA", "nuñez sanz, luis", "Nunca Más, S.L.", "ÑANDÚ, S.A.",
    "MUÑOZ", "50% DESCUENTO", "50 AÑOS" };

} // namespace

class TstIndicesBusca : public QObject
{
    Q_OBJECT
private slots:
    void filtroConIndice_data();
    void filtroConIndice();
    void baseAnterior();
};

void TstIndicesBusca::filtroConIndice_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campo");
    QTest::newRow("cuentas") << "Cuenta" << "TxCt";
    QTest::newRow("titulos") << "Titulo" << "TxTi";
    QTest::newRow("propietarios") << "Propi" << "TxPropi";
}

// On the server the filter of each searched name column uses its index, and finds
// what it found without one.
void TstIndicesBusca::filtroConIndice()
{
    if (!ServidorPg::disponible())
        QSKIP(qPrintable(ServidorPg::motivo()));
    QFETCH(QString, tabla);
    QFETCH(QString, campo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    const Base b = DalVex();
    if (tabla == "Propi")
        QVERIFY(CreaTablaPropi(b));
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla(tabla)));
    for (const QString& n : kNombres)
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla(tabla) + " (" + campo + ") VALUES (?)", { n }));
    QVERIFY(Ejecuta(b, "ANALYZE " + b.tabla(tabla)));

    const QString indice = NombreIndiceMotor(tabla, "Minus" + campo).toLower();
    const QString plan = planFiltro(b, tabla, campo, "nu");
    QVERIFY2(plan.contains(indice), qPrintable(plan));
    QCOMPARE(empiezanPor(b, tabla, campo, "nú"), QStringList({ "NÚÑEZ PEÑA, ANA" }));
    QCOMPARE(empiezanPor(b, tabla, campo, "NU"), QStringList({ "nuñez sanz, luis", "Nunca Más, S.L." }));
    QCOMPARE(empiezanPor(b, tabla, campo, "ñan"), QStringList({ "ÑANDÚ, S.A." }));
    QCOMPARE(empiezanPor(b, tabla, campo, "50%"), QStringList({ "50% DESCUENTO" }));
    QCOMPARE(empiezanPor(b, tabla, campo, "nuñez s"), QStringList({ "nuñez sanz, luis" }));
}

// A base made before the indexes gets them at its next opening, in place of the
// earlier index of the names without accents; an opening that finds them makes nothing.
void TstIndicesBusca::baseAnterior()
{
    if (!ServidorPg::disponible())
        QSKIP(qPrintable(ServidorPg::motivo()));
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    QVERIFY(PonTitulo(DalVex()));
    for (const char* t : { "Cuenta", "Titulo" }) {
        const QString campo = t[0] == 'C' ? "TxCt" : "TxTi";
        QVERIFY(Ejecuta(DalVex(), "DROP INDEX " + DalVex().esquema() + "." + NombreIndiceMotor(t, "Minus" + campo)));
        QVERIFY(Ejecuta(DalVex(), "CREATE INDEX " + NombreIndiceMotor(t, "Busca" + campo) + " ON " + DalVex().tabla(t)
                + " (lower(CAST(" + campo + " AS text)) text_pattern_ops)"));
    }
    QVERIFY(!ExisteIndice(DalVex(), NombreIndiceMotor("Cuenta", "MinusTxCt")));
    CortaVersiones();
    QVERIFY(AbreBaseDalVex(false, m));
    QVERIFY(ExisteIndice(DalVex(), NombreIndiceMotor("Cuenta", "MinusTxCt")));
    QVERIFY(ExisteIndice(DalVex(), NombreIndiceMotor("Titulo", "MinusTxTi")));
    QVERIFY(!ExisteIndice(DalVex(), NombreIndiceMotor("Cuenta", "BuscaTxCt")));
    QVERIFY(!ExisteIndice(DalVex(), NombreIndiceMotor("Titulo", "BuscaTxTi")));
    const QString huella = HuellaEsquema(DalVex());
    CortaVersiones();
    QVERIFY(AbreBaseDalVex(false, m));
    QCOMPARE(HuellaEsquema(DalVex()), huella);
    QVERIFY2(planFiltro(DalVex(), "Cuenta", "TxCt", "ca").contains("cuenta_minustxct"), "no index");
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_MAIN(TstIndicesBusca)
#include "tst_indicesbusca.moc"
