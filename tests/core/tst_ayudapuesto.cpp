/*
 * Stores, reads, counts and copies notes kept under a user, a help name and a number, and checks
 * that a difference in one part of that key is enough to keep notes apart. The first two tests run
 * on each engine row against the "baselist" base, where OpenAyudaxPuesto has to come before the
 * first note is written. The last one needs no database: it follows the help name through the
 * settings.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunAyudaPuesto.h"
#include "core/FunTablas.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstAyudaPuesto : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void notasPorPuestoYTipo_data() { FilasMotor(); }
    void notasPorPuestoYTipo();
    void copiaAyudas_data() { FilasMotor(); }
    void copiaAyudas();
    void nombreDeLaAyuda();
};

void TstAyudaPuesto::notasPorPuestoYTipo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("baselist");
    // Opening twice in a row must succeed: the second call finds the table already there.
    QVERIFY(OpenAyudaxPuesto(b));
    QVERIFY(OpenAyudaxPuesto(b));
    QCOMPARE(TamanoCampo(b, "Ayuda_UsuarioMasPuesto", "Puesto"), 16);
    QVERIFY(!LeeAyuda(b, "JEFE", "PC1", "1"));
    QVERIFY(GrabaAyuda(b, "JEFE", "PC1", "1", "NOTA 1") == ResultadoAyuda::Grabada);
    QVERIFY(GrabaAyuda(b, "JEFE", "PC1", "2", "LISTADOS") == ResultadoAyuda::Grabada);
    QVERIFY(GrabaAyuda(b, "JEFE", "PC2", "1", "OTRO PUESTO") == ResultadoAyuda::Grabada);
    QVERIFY(GrabaAyuda(b, "ANA", "PC1", "1", "OTRA PERSONA") == ResultadoAyuda::Grabada);
    // The last argument is the text stored until now. The note is replaced, not added, which is
    // why the count further down is 2 and not 3.
    QVERIFY(GrabaAyuda(b, "JEFE", "PC1", "1", "NOTA 1 CAMBIADA", "NOTA 1") == ResultadoAyuda::Grabada);
    // A missing note would show as "-" in the comparison, instead of an empty optional being read.
    QCOMPARE(LeeAyuda(b, "JEFE", "PC1", "1").value_or("-"), QString("NOTA 1 CAMBIADA"));
    QCOMPARE(LeeAyuda(b, "JEFE", "PC1", "2").value_or("-"), QString("LISTADOS"));
    QCOMPARE(LeeAyuda(b, "JEFE", "PC2", "1").value_or("-"), QString("OTRO PUESTO"));
    QCOMPARE(LeeAyuda(b, "ANA", "PC1", "1").value_or("-"), QString("OTRA PERSONA"));
    QVERIFY(!LeeAyuda(b, "JEFE", "PC2", "3"));
    QCOMPARE(NumeroDeAyudas(b, "JEFE", "PC1"), 2);
    // A help name longer than its field is refused, not cut.
    e.cajas().ok();
    // The name has 17 characters, one more than the field size of 16 checked above.
    QVERIFY(GrabaAyuda(b, "JEFE", "PUESTO-DE-17-CARS", "1", "x") != ResultadoAyuda::Grabada);
    QCOMPARE(NumeroDeAyudas(b, "JEFE", "PUESTO-DE-17-CARS"), 0);
}

void TstAyudaPuesto::copiaAyudas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("baselist");
    QVERIFY(OpenAyudaxPuesto(b));
    QVERIFY(GrabaAyuda(b, "JEFE", "VIEJO", "1", "A") == ResultadoAyuda::Grabada);
    QVERIFY(GrabaAyuda(b, "JEFE", "VIEJO", "3", "C") == ResultadoAyuda::Grabada);
    // Same help name but another user: the copy made for JEFE must leave this note behind, so
    // NUEVO ends with two notes and not three.
    QVERIFY(GrabaAyuda(b, "ANA", "VIEJO", "2", "NO ES MIA") == ResultadoAyuda::Grabada);
    QVERIFY(CopiaAyudas(b, "JEFE", "VIEJO", "NUEVO"));
    QCOMPARE(NumeroDeAyudas(b, "JEFE", "NUEVO"), 2);
    QCOMPARE(LeeAyuda(b, "JEFE", "NUEVO", "3").value_or("-"), QString("C"));
    QVERIFY(!LeeAyuda(b, "ANA", "NUEVO", "2"));
    QCOMPARE(NumeroDeAyudas(b, "JEFE", "VIEJO"), 2);
    // Copying onto notes already there stores nothing at all.
    QVERIFY(GrabaAyuda(b, "JEFE", "OTRO", "3", "YA") == ResultadoAyuda::Grabada);
    // OTRO holds only number 3, while VIEJO has 1 and 3. Note 1 would fit, yet the count stays at
    // 1 because one clash stops the whole copy.
    e.cajas().aceptaAvisos();
    QVERIFY(!CopiaAyudas(b, "JEFE", "VIEJO", "OTRO"));
    QCOMPARE(NumeroDeAyudas(b, "JEFE", "OTRO"), 1);
    QCOMPARE(LeeAyuda(b, "JEFE", "OTRO", "3").value_or("-"), QString("YA"));
}

void TstAyudaPuesto::nombreDeLaAyuda()
{
    EntornoPrueba e;
    QCOMPARE(NombreDeLaAyuda("JEFE"), QString("JEFE"));
    // The first request also stores the name it was given as default, so the setting exists from
    // then on.
    QCOMPARE(GetSetting("Velmor", "Cualquiera", "NombreDeLaAyuda"), QString("JEFE"));
    GuardaNombreDeLaAyuda("PC-OFICINA");
    // The argument counts only while nothing is stored; here the saved name wins over "JEFE".
    QCOMPARE(NombreDeLaAyuda("JEFE"), QString("PC-OFICINA"));
}

QTEST_MAIN(TstAyudaPuesto)
#include "tst_ayudapuesto.moc"
