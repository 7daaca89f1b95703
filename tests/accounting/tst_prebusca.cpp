/*
 * Checks which account codes a ledger search offers and how the chosen one comes back.
 * PreBuscaTbqAdo leaves its query in the shared YfkSql() state, a function set with
 * PonMostradorBusca plays the dialog and puts its choice in ValorElegido, and CodigoPreBusca is
 * read for the result. That state is global, so it is reset before each test.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunPreBusca.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunTablas.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstPreBusca : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ReiniciaEstadoPrueba();
        ReiniciaConstantes();
        ReiniciaYfkSql();
    }
    // The function set by the test captures local variables by reference, so it must not outlive
    // the test.
    void cleanup() { PonMostradorBusca({}); }
    void titulos_data() { FilasMotor(); }
    void titulos();
};

void TstPreBusca::titulos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex");
    QVERIFY(CreaTablaSiFalta(b, "Titulo",
                             {{"CdTi", "text", 10, {}}, {"TxTi", "text", 60, {}}, {"ActPas", "text", 1, {}},
                              {"TerBan", "text", 1, {}}},
                             {}));
    for (const char* cd : {"43", "430", "4300", "4310", "572 ", "5720", "57200"})
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Titulo") + " (CdTi, TxTi) VALUES (?, ?)", {cd, "t"}));
    Estado().ConexionDalVex = b;
    Constantes().LongTit4 = 4;
    TipoYfkSql& y = YfkSql();
    QStringList ofrecidos;
    // The stand-in dialog chooses the first row it is offered.
    PonMostradorBusca([&] {
        ConsultaBusca c;
        c.base = y.ConexionFrmBusca;
        c.tabla = y.SqlBusca.tabla;
        c.campos = y.SqlBusca.campos;
        c.condiciones = y.SqlBusca.condiciones;
        c.orden = y.SqlBusca.orden;
        PaginaBusca p;
        QVERIFY(c.adelante({}, 10, p));
        for (const auto& f : p.filas)
            ofrecidos << f.value(1).toString();
        y.ValorElegido = p.filas.isEmpty() ? QString() : p.filas.first().value(0).toString();
    });
    // Only ledgers (full-length codes), from the start value on.
    PreBuscaTbqAdo(QStringLiteral("Tit"), QStringLiteral("431"));
    // "43", "430" and "4300" sort before "431"; "57200" is too long, and "572 " reaches four
    // characters only with its blank.
    QCOMPARE(ofrecidos, (QStringList{"4310", "5720"}));
    QCOMPARE(CodigoPreBusca(), QString("4310"));

    // Another kind, or the right one in other letters, runs nothing.
    ofrecidos.clear();
    PreBuscaTbqAdo(QStringLiteral("tit"), QString());
    // Nothing was offered, and the code chosen earlier stays in place.
    QVERIFY(ofrecidos.isEmpty());
    QCOMPARE(CodigoPreBusca(), QString("4310"));

    // Leaving the search without choosing.
    PonMostradorBusca([&] { y.ValorElegido.clear(); });
    PreBuscaTbqAdo(QStringLiteral("Tit"), QString());
    QVERIFY(CodigoPreBusca().isEmpty());
}

QTEST_MAIN(TstPreBusca)
#include "tst_prebusca.moc"
