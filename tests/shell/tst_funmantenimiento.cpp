/*
 * Checks how table rows are stored and deleted when two workstations work on the same data. The
 * caller reads a row with LeeFicha, keeps what it saw and hands it back to GrabaFicha, which
 * compares it with the row as it stands by then; std::nullopt in its place means a new row. The
 * result tells the kind of refusal, and the tests read the table again to see what it holds. The
 * other workstation is either a second session or a plain SQL statement run between the read and
 * the write.
 */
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
    void soloLoCambiado_data();
    void soloLoCambiado();
};

namespace
{

FichaTabla identif(const Base& b)
{
    // Base, table, key columns, then value columns; the keys and values passed to LeeFicha and
    // GrabaFicha follow the same order.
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
    // With SQLite the second session has its own main file and attaches the first one's file under
    // the same schema name; with PostgreSQL it connects with the same parameters. Either way both
    // write to one Identif table.
    QVERIFY(motor == Motor::SQLite
            ? otra.abreSqlite(e.ruta("otro.db")) && otra.adjunta(esquema, s.sesion().ficheroDe(esquema))
            : otra.abrePostgres(s.parametros()) && otra.adjunta(esquema));
    const Base b2(&otra, esquema);
    // Both looked the code up and found nothing.
    QVERIFY(!LeeFicha(identif(Estado().ConexionVelmor), { "NI" }));
    QVERIFY(!LeeFicha(identif(b2), { "NI" }));
    QCOMPARE(GrabaFicha(identif(Estado().ConexionVelmor), { "NI" }, { "PRIMERO" }, std::nullopt),
        ResultadoGraba::Grabado);
    // The earlier lookup found nothing, yet the store is refused: whether the code exists is
    // settled when writing, not when reading.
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
    // visto still says CLIENTE while the row says OTRO, so MIO is refused. Once the row is read
    // again, the same store goes through.
    QCOMPARE(GrabaFicha(f, { "CL" }, { "MIO" }, visto), ResultadoGraba::Cambiado);
    QCOMPARE(descripcion("CL"), QString("OTRO"));
    const auto ahora = LeeFicha(f, { "CL" });
    QCOMPARE(GrabaFicha(f, { "CL" }, { "MIO" }, ahora), ResultadoGraba::Grabado);
    QCOMPARE(descripcion("CL"), QString("MIO"));

    // By RECNO, a change is never checked against the row as it stands now.
    qint64 recno = 0;
    QVERIFY(LeeFicha(f, { "CL" }, nullptr, &recno) && recno > 0);
    QVERIFY(Ejecuta(f.base, "UPDATE " + f.base.tabla("Identif") + " SET TxIdentif = 'OTRO' WHERE Identif = 'CL'"));
    // With no seen values there is nothing to compare, and the call fails instead of overwriting
    // OTRO. The next call does pass them, but MIO no longer matches OTRO.
    QCOMPARE(GrabaFichaPorRecno(f.base, "Identif", { "TxIdentif" }, recno, { "MIO" }, std::nullopt),
        ResultadoGraba::Fallo);
    QCOMPARE(descripcion("CL"), QString("OTRO"));
    QCOMPARE(GrabaFichaPorRecno(f.base, "Identif", { "TxIdentif" }, recno, { "MIA" }, QVariantList { "MIO" }),
        ResultadoGraba::Cambiado);
    QCOMPARE(descripcion("CL"), QString("OTRO"));

    QVERIFY(Ejecuta(f.base, "UPDATE " + f.base.tabla("Identif") + " SET TxIdentif = NULL WHERE Identif = 'PR'"));
    QCOMPARE(GrabaFicha(f, { "PR" }, { "P" }, QVariantList { QString() }), ResultadoGraba::Grabado);
    QVERIFY(Ejecuta(f.base, "DELETE FROM " + f.base.tabla("Identif") + " WHERE Identif = 'PR'"));
    // A modification of a deleted row must not insert it again; the count of 0 below confirms it.
    QCOMPARE(GrabaFicha(f, { "PR" }, { "Q" }, QVariantList { "P" }), ResultadoGraba::Desaparecido);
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
    // A tab, a line break, DEL (0x7F) and the zero-width space (U+200B), inside the text or at its
    // end.
    for (const QString& malo :
        { QString("PRI\tMERO"), QString("UNO\r\nDOS"), QString("X") + QChar(0x7F), QString("ZERO") + QChar(0x200B) + "WIDTH" }) {
        // Err() outlives each pass, so it is cleared first; otherwise the message of the pass
        // before could satisfy the check.
        LimpiaErr();
        QCOMPARE(GrabaFicha(identif(b), { "NI" }, { malo }, std::nullopt), ResultadoGraba::Fallo);
        QCOMPARE(Err().descripcion,
            QString("El campo TxIdentif contiene caracteres de control o invisibles (saltos de línea, tabuladores, "
                    "espacios de anchura cero...). No se ha grabado."));
        QCOMPARE(CuentaFilas("Identif", "Identif = ?", { "NI" }), 0);
    }
    QCOMPARE(GrabaFicha(identif(b), { "NI" }, { "BIEN" }, std::nullopt), ResultadoGraba::Grabado);
    // BIEN is what the row holds, so only the line break at the end can cause the refusal; it is
    // not trimmed away.
    QCOMPARE(GrabaFicha(identif(b), { "NI" }, { "MAL\n" }, QVariantList { "BIEN" }), ResultadoGraba::Fallo);
    QCOMPARE(descripcion("NI"), QString("BIEN"));
}

void TstFunMantenimiento::soloLoCambiado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("otro");     // the other workstation's statement, after the load
    QTest::addColumn<QString>("txNif");    // what this window stores
    QTest::addColumn<QString>("direc");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("campo");    // named by the refusal
    QTest::addColumn<QString>("txNifFin"); // stored at the end
    QTest::addColumn<QString>("direcFin");
    const auto filas = [](const char* nombre, const QString& otro, const QString& tx, const QString& dir, ResultadoGraba r,
                           const QString& campo, const QString& txFin, const QString& dirFin) {
        // Each case becomes two rows, such as "otro campo se queda/sqlite" and its postgres twin.
        // Engine and result go in as int because their columns are declared so.
        for (const auto& [m, n] : { std::pair { Motor::SQLite, "sqlite" }, std::pair { Motor::PostgreSQL, "postgres" } })
            QTest::newRow((QString(nombre) + "/" + n).toUtf8())
                << int(m) << otro << tx << dir << int(r) << campo << txFin << dirFin;
    };
    const QString otraDir = "UPDATE %1 SET DN_Direc = 'C/ OTRO' WHERE DN_Nif = 'B1'";
    // UNO and C/ UNO were seen and the window stores MIO and C/ UNO: only DN_TxNif differs from
    // what was seen, so the other workstation's C/ OTRO stays.
    filas("otro campo se queda", otraDir, "MIO", "C/ UNO", ResultadoGraba::Grabado, {}, "MIO", "C/ OTRO");
    // The refusal covers the whole row: DN_Direc clashes with nothing, yet C/ MIA is not written
    // either.
    filas("mismo campo se rechaza", "UPDATE %1 SET DN_TxNif = 'OTRO' WHERE DN_Nif = 'B1'", "MIO", "C/ MIA",
        ResultadoGraba::Cambiado, "DN_TxNif", "OTRO", "C/ UNO");
    // The row no longer holds the UNO that was seen, but it already holds the value to store, so
    // there is no clash.
    filas("mismo valor no choca", "UPDATE %1 SET DN_TxNif = 'MIO' WHERE DN_Nif = 'B1'", "MIO", "C/ UNO",
        ResultadoGraba::Grabado, {}, "MIO", "C/ UNO");
    filas("anulado no vuelve", "DELETE FROM %1 WHERE DN_Nif = 'B1'", "MIO", "C/ UNO", ResultadoGraba::Desaparecido, {},
        {}, {});
    // The row made again has the same key, so the key alone cannot tell it from the one shown; the
    // RECNO passed with the store can.
    filas("anulado y rehecho no se pisa",
        "DELETE FROM %1 WHERE DN_Nif = 'B1'; INSERT INTO %1 (DN_CdPais, DN_Nif, CdDir, DN_TxNif, DN_Direc) "
        "VALUES ('ES', 'B1', '000', 'NUEVO', 'C/ NUEVA')",
        "MIO", "C/ UNO", ResultadoGraba::Desaparecido, {}, "NUEVO", "C/ NUEVA");
}

// A modification writes only the values the user changed, each only while it is still
// as shown; a row deleted, or deleted and made again, is not written.
void TstFunMantenimiento::soloLoCambiado()
{
    VELMOR_MOTOR();
    QFETCH(QString, otro);
    QFETCH(QString, txNif);
    QFETCH(QString, direc);
    QFETCH(int, resultado);
    QFETCH(QString, campo);
    QFETCH(QString, txNifFin);
    QFETCH(QString, direcFin);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    const FichaTabla f { b, "DatNif", { "DN_CdPais", "DN_Nif", "CdDir" }, { "DN_TxNif", "DN_Direc" } };
    const QVariantList clave { "ES", "B1", "000" };
    QCOMPARE(GrabaFicha(f, clave, { "UNO", "C/ UNO" }, std::nullopt), ResultadoGraba::Grabado);
    qint64 recno = 0;
    const auto visto = LeeFicha(f, clave, nullptr, &recno);
    QVERIFY(visto && recno > 0);
    // One case holds two statements; they are split at "; " and run one by one, so no text inside
    // a statement may contain that pair.
    for (const QString& sentencia : otro.arg(b.tabla("DatNif")).split("; "))
        QVERIFY(Ejecuta(b, sentencia));
    QString nombrado;
    QCOMPARE(int(GrabaFicha(f, clave, { txNif, direc }, visto, recno, &nombrado)), resultado);
    QCOMPARE(nombrado, campo);
    const auto fin = LeeFicha(f, clave);
    QCOMPARE(fin ? fin->value(0).toString() : QString(), txNifFin);
    QCOMPARE(fin ? fin->value(1).toString() : QString(), direcFin);
    QCOMPARE(CuentaFilas("DatNif", "DN_Nif = ?", { "B1" }), fin ? 1 : 0);
}

QTEST_MAIN(TstFunMantenimiento)
#include "tst_funmantenimiento.moc"
