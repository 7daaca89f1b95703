#include "EntornoPrueba.h"
#include "PuestoPrueba.h"
#include "shell/FunMantenimiento.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstFunMantenimiento : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void dosPuestosMismoCodigo_data() { FilasMotor(); }
    void dosPuestosMismoCodigo();
    void modificadoEntretanto_data() { FilasMotor(); }
    void modificadoEntretanto();
    void caracterDeControl_data() { FilasMotor(); }
    void caracterDeControl();
};

namespace
{

FichaTabla identif(const Base& b)
{
    return { b, "Identif", { "Identif" }, { "TxIdentif" } };
}

QString descripcion(const QString& codigo)
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT TxIdentif FROM " + b.tabla("Identif") + " WHERE Identif = ?", { codigo }).toString();
}

} // namespace

// Two workstations storing one new code: the second is refused, the first row stays.
void TstFunMantenimiento::dosPuestosMismoCodigo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const QString esquema = Estado().ConexionVelmor.esquema();
    Sesion otra;
    QVERIFY(motor == Motor::SQLite
            ? otra.abreSqlite(e.ruta("otro.db")) && otra.adjunta(esquema, s.sesion().ficheroDe(esquema))
            : otra.abrePostgres(s.parametros()) && otra.adjunta(esquema));
    const Base b2(&otra, esquema);
    // Both looked the code up and found nothing.
    QVERIFY(!LeeFicha(identif(Estado().ConexionVelmor), { "NI" }));
    QVERIFY(!LeeFicha(identif(b2), { "NI" }));
    QCOMPARE(GrabaFicha(identif(Estado().ConexionVelmor), { "NI" }, { "PRIMERO" }, std::nullopt),
        ResultadoGraba::Grabado);
    QCOMPARE(GrabaFicha(identif(b2), { "NI" }, { "SEGUNDO" }, std::nullopt), ResultadoGraba::YaExiste);
    QCOMPARE(descripcion("NI"), QString("PRIMERO"));
    QCOMPARE(CuentaFilas("Identif", "Identif = ?", { "NI" }), 1);
}

// A modification refuses a row changed or deleted since it was shown; Null and empty
// read alike.
void TstFunMantenimiento::modificadoEntretanto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const FichaTabla f = identif(Estado().ConexionVelmor);
    const auto visto = LeeFicha(f, { "CL" });
    QVERIFY(visto);
    QCOMPARE(visto->value(0).toString(), QString("CLIENTE"));
    QVERIFY(Ejecuta(f.base, "UPDATE " + f.base.tabla("Identif") + " SET TxIdentif = 'OTRO' WHERE Identif = 'CL'"));
    QCOMPARE(GrabaFicha(f, { "CL" }, { "MIO" }, visto), ResultadoGraba::Cambiado);
    QCOMPARE(descripcion("CL"), QString("OTRO"));
    const auto ahora = LeeFicha(f, { "CL" });
    QCOMPARE(GrabaFicha(f, { "CL" }, { "MIO" }, ahora), ResultadoGraba::Grabado);
    QCOMPARE(descripcion("CL"), QString("MIO"));

    QVERIFY(Ejecuta(f.base, "UPDATE " + f.base.tabla("Identif") + " SET TxIdentif = NULL WHERE Identif = 'PR'"));
    QCOMPARE(GrabaFicha(f, { "PR" }, { "P" }, QVariantList { QString() }), ResultadoGraba::Grabado);
    QVERIFY(Ejecuta(f.base, "DELETE FROM " + f.base.tabla("Identif") + " WHERE Identif = 'PR'"));
    QCOMPARE(GrabaFicha(f, { "PR" }, { "P" }, QVariantList { "P" }), ResultadoGraba::Cambiado);
    QCOMPARE(AnulaFicha(f, { "PR" }), ResultadoAnula::Desaparecido);
    QCOMPARE(CuentaFilas("Identif", "Identif = ?", { "PR" }), 0);
}

// A text holding a control or format character is refused naming its field, new or changed;
// nothing is written.
void TstFunMantenimiento::caracterDeControl()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    for (const QString& malo :
        { QString("PRI\tMERO"), QString("UNO\r\nDOS"), QString("X") + QChar(0x7F), QString("ZERO") + QChar(0x200B) + "WIDTH" }) {
        LimpiaErr();
        QCOMPARE(GrabaFicha(identif(b), { "NI" }, { malo }, std::nullopt), ResultadoGraba::Fallo);
        QCOMPARE(Err().descripcion,
            QString("El campo TxIdentif contiene caracteres de control o invisibles (saltos de línea, tabuladores, "
                    "espacios de anchura cero...). No se ha grabado."));
        QCOMPARE(CuentaFilas("Identif", "Identif = ?", { "NI" }), 0);
    }
    QCOMPARE(GrabaFicha(identif(b), { "NI" }, { "BIEN" }, std::nullopt), ResultadoGraba::Grabado);
    QCOMPARE(GrabaFicha(identif(b), { "NI" }, { "MAL\n" }, QVariantList { "BIEN" }), ResultadoGraba::Fallo);
    QCOMPARE(descripcion("NI"), QString("BIEN"));
}

QTEST_MAIN(TstFunMantenimiento)
#include "tst_funmantenimiento.moc"
