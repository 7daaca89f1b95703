// The save rule of an edited row: what it refuses as the caller's fault, and dates
// compared by day.
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Table Ficha: Codigo (not unique), Texto, Fecha; rows A (Texto "UNO", 01/03/2024
// 10:30) and B twice.
bool prepara(SesionPrueba& s, Base& b)
{
    ReiniciaEstado();
    Estado().sesion = &s.sesion();
    b = s.base("prueba");
    return CreaTablaSiFalta(b, "Ficha", { { "Codigo", "text", 4, "" }, { "Texto", "text", 20, "" }, { "Fecha", "date", 0, "" } }, {})
        && Ejecuta(b, "INSERT INTO " + b.tabla("Ficha") + " (Codigo, Texto, Fecha) VALUES (?, ?, ?), (?, ?, ?), (?, ?, ?)",
            { "A", "UNO", QDateTime(QDate(2024, 3, 1), QTime(10, 30)), "B", "DOS", QVariant(), "B", "TRES", QVariant() });
}

QString fila(const Base& b, const QString& codigo)
{
    auto q = Consulta(b, "SELECT Texto, Fecha FROM " + b.tabla("Ficha") + " WHERE Codigo = ? ORDER BY RECNO", { codigo });
    QStringList r;
    while (q && q->next())
        r << q->value(0).toString() + "|" + FechaHoraDe(q->value(1)).toString("dd/MM/yyyy HH:mm");
    return r.join(';');
}

} // namespace

class TstGrabaCambios : public QObject
{
    Q_OBJECT
private slots:
    void rechazaLoMalPedido_data();
    void rechazaLoMalPedido();
    void fechasPorDia_data() { FilasMotor(); }
    void fechasPorDia();
};

void TstGrabaCambios::rechazaLoMalPedido_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QVariantList>("cargados");
    QTest::addColumn<QVariantList>("nuevos");
    QTest::addColumn<QVariantList>("mostrados");
    for (const auto& [m, n] : { std::pair { Motor::SQLite, "sqlite" }, std::pair { Motor::PostgreSQL, "postgres" } }) {
        QTest::addRow("%s/nuevos cortos", n) << int(m) << "A" << QVariantList { "UNO", QVariant() }
                                             << QVariantList { "OTRO" } << QVariantList();
        QTest::addRow("%s/cargados cortos", n) << int(m) << "A" << QVariantList { "UNO" }
                                               << QVariantList { "OTRO", QDate(2024, 3, 2) } << QVariantList();
        QTest::addRow("%s/mostrados cortos", n) << int(m) << "A" << QVariantList { "UNO", QVariant() }
                                                << QVariantList { "OTRO", QDate(2024, 3, 2) } << QVariantList { "UNO" };
        QTest::addRow("%s/dos filas", n) << int(m) << "B" << QVariantList { "DOS", QVariant() }
                                         << QVariantList { "OTRO", QVariant() } << QVariantList();
    }
}

// Lists that do not match the fields, or a condition that names two rows, are the
// caller's fault: an error, nothing written, never "saved" nor "deleted".
void TstGrabaCambios::rechazaLoMalPedido()
{
    VELMOR_MOTOR();
    QFETCH(QString, codigo);
    QFETCH(QVariantList, cargados);
    QFETCH(QVariantList, nuevos);
    QFETCH(QVariantList, mostrados);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b;
    QVERIFY(prepara(s, b));
    const QString antes = fila(b, codigo);
    LimpiaErr();
    const SalidaCambios r = GrabaCambiosFila(
        b, { "Ficha", "Codigo = ?", { codigo }, 0, { "Texto", "Fecha" }, cargados, nuevos, mostrados });
    QCOMPARE(int(r.resultado), int(ResultadoCambios::Fallo));
    QVERIFY(Err().numero != 0);
    QVERIFY(r.escritos.isEmpty());
    QCOMPARE(fila(b, codigo), antes);
    QCOMPARE(s.sesion().profundidad(), 0);
}

// A date loaded and shown as a day is the stored day whatever its time: untouched it
// is not written, and another day typed over it is no conflict.
void TstGrabaCambios::fechasPorDia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b;
    QVERIFY(prepara(s, b));
    const QDate dia(2024, 3, 1);
    CambiosFila c { "Ficha", "Codigo = ?", { "A" }, 0, { "Texto", "Fecha" }, { "UNO", dia }, { "NUEVO", dia } };
    SalidaCambios r = GrabaCambiosFila(b, c);
    QCOMPARE(int(r.resultado), int(ResultadoCambios::Grabado));
    QCOMPARE(r.escritos, QStringList { "Texto" });
    QCOMPARE(fila(b, "A"), QString("NUEVO|01/03/2024 10:30"));

    c.cargados = { "NUEVO", dia };
    c.nuevos = { "NUEVO", QDate(2024, 3, 5) };
    r = GrabaCambiosFila(b, c);
    QCOMPARE(int(r.resultado), int(ResultadoCambios::Grabado));
    QCOMPARE(r.escritos, QStringList { "Fecha" });
    QCOMPARE(fila(b, "A"), QString("NUEVO|05/03/2024 00:00"));

    // Another day stored meanwhile is a conflict.
    c.cargados = { "NUEVO", dia };
    c.nuevos = { "NUEVO", QDate(2024, 3, 9) };
    r = GrabaCambiosFila(b, c);
    QCOMPARE(int(r.resultado), int(ResultadoCambios::Cambiado));
    QCOMPARE(r.campo, QString("Fecha"));
    QCOMPARE(fila(b, "A"), QString("NUEVO|05/03/2024 00:00"));
}

QTEST_MAIN(TstGrabaCambios)
#include "tst_grabacambios.moc"
