/*
 * Runs CtrlConstantesKum against a prepared session and checks what it leaves behind: the message
 * box, the ledger roots copied into the session and the rows stored in the guide. Missing rows are
 * created with defaults, and the check stops at the first constant that fails, so rows that are
 * still absent show how far it got. The roots come first, in table order, followed by the sales
 * account and then the VAT account. The failing cases start from the good state built by prepara,
 * change a value or remove something, and expect false with one box per run.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/CtrlConstantesKum.h"
#include "core/Estado.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// One ledger root: its key in the guide, its default code, and where and how the check reports it.
// The tests use the index in the table as the order of checking, so an entry moved there must
// match a move in the check itself.
struct Raiz {
    const char* clave;
    const char* defecto;
    // Pointer to the session member that receives the root, which lets one loop read or set all
    // nine through Estado().*r.sesion.
    QString EstadoSesion::*sesion;
    // Opening of the message for a root whose length differs from the title's; the test appends "4
    // posiciones".
    const char* largo;
    // Opening of the message for a root that is no title; the code and " NO Existe" follow, and
    // the spacing is compared exactly.
    const char* falta;
};

// The nine ledger roots in the order of the check.
// clang-format off
const Raiz kRaices[] = {
    {"Mayor de Descuadres", "5550", &EstadoSesion::MayorDescuadres, "Mayor Descuadres no tiene ", "El Mayor Descuadres Finca "},
    {"Mayor Administrador", "4102", &EstadoSesion::MayorAdministrador, "Mayor Administrador Finca no tiene ", "El Mayor Administrador Finca "},
    {"Mayor Banco Finca", "5722", &EstadoSesion::MayorBancoFinca, "El Mayor de Banco Finca no tiene ", "El Mayor de BancoFinca "},
    {"Mayor de Clientes", "4300", &EstadoSesion::MayorClientes, "El Mayor de Clientes no tiene ", "El Mayor de Clientes "},
    {"Mayor de Deposito", "1852", &EstadoSesion::MayorDeposito, "El Mayor de Depositos no tiene ", "El Mayor de Depositos "},
    {"Mayor Provision Fondos", "1172", &EstadoSesion::MayorProvisionFondos, "Mayor Provisión Fondos no tiene ", "Mayor Provisión Fondos "},
    {"Mayor Reserva Legal", "1120", &EstadoSesion::MayorReservaLegal, "Mayor Reserva Legal no tiene ", "El Mayor  Reserva Legal "},
    {"Mayor de la Finca", "4202", &EstadoSesion::MayorFinca, "El Mayor de Fincas no tiene ", "El Mayor de Fincas "},
    {"Mayor Propietario", "4302", &EstadoSesion::MayorPropietario, "El Mayor de Propietarios no tiene ", "El Mayor de Propietarios "},
};
// clang-format on

const QString kVentas = "Codigo Cuenta Ventas (Honorarios)";
const QString kIva = "Codigo Cuenta de Iva (Honorarios)";
const QString kMoneda = "Moneda Base para el KUM de esta Empresa";

// Company PRUEBA with titles of four characters holding the nine default roots,
// the two default fee accounts, and the euro as the accounting's currency.
bool prepara(SesionPrueba& s)
{
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2009);
    // Must be EURO for the check to pass; monedaBase overwrites it after this call to provoke the
    // currency message.
    Constantes().CdMonedaBase = "EURO";
    const Base b = Estado().ConexionDalVex;
    if (!CreaTitulo(b) || !CreaCuenta(b))
        return false;
    // Each default root needs its title here, otherwise the check would stop at that root instead
    // of at the one a test has spoiled.
    for (const Raiz& r : kRaices)
        if (!AltaTitulo(b, r.defecto, "T", "A"))
            return false;
    // These are the accounts the check looks up when the two fee rows are missing and take their
    // defaults.
    return AltaCuenta(b, "7050001") && AltaCuenta(b, "4770001");
}

// An absent row gives an invalid QVariant, which is how the tests prove that the check stopped
// before creating it.
QVariant guia(const QString& clave, const QString& empresa = "PRUEBA") { return Guia("KUM", empresa, clave); }

void ponKum(const QString& clave, const QString& cosa) { QVERIFY(PonGuia("KUM", "PRUEBA", clave, cosa)); }

// A critical message as the message layer frames it.
void esCritico(const Caja& c, const QString& texto)
{
    // The text is padded with six line breaks before and five after, while the title carries the
    // same message bare.
    QCOMPARE(c.texto, SaltosDeLinea(6) + texto + SaltosDeLinea(5));
    QCOMPARE(c.titulo, texto);
    QCOMPARE(c.estilo, int(vbCritical));
}

// Rows for each engine and each case.
template <typename F>
void filasPorMotor(const F& porCaso)
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("caso");
    // The names from the structured binding are copied with init captures, because C++17 does not
    // let a lambda capture them directly. The callback supplies the case, giving row names such as
    // "sqlite/Mayor de Clientes".
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        porCaso([&, motor = motor, nombre = nombre](const QByteArray& caso, int n) { QTest::newRow(nombre + QByteArray("/") + caso) << int(motor) << n; });
}

} // namespace

class TstCtrlConstantesKum : public QObject
{
    Q_OBJECT
private slots:
    void pasaYCreaLasFilas_data() { FilasMotor(); }
    void pasaYCreaLasFilas();
    void raizNoEsTitulo_data();
    void raizNoEsTitulo();
    void raizDeOtraLongitud_data();
    void raizDeOtraLongitud();
    void cuentasDeHonorarios_data() { FilasMotor(); }
    void cuentasDeHonorarios();
    void monedaBase_data();
    void monedaBase();
    void sinBaseContable();
};

void TstCtrlConstantesKum::pasaYCreaLasFilas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    // No table of sections: the office section is not looked up.
    QVERIFY(CtrlConstantesKum());
    QVERIFY(e.cajas().cajas().isEmpty());
    // No guide rows were stored beforehand, so both the session value and the row must come from
    // the default.
    for (const Raiz& r : kRaices) {
        QCOMPARE(Estado().*r.sesion, QString(r.defecto));
        QCOMPARE(guia(r.clave).toString(), QString(r.defecto));
    }
    QCOMPARE(guia(kMoneda).toString(), QString("EURO"));
    QCOMPARE(guia("Codigo Seccion Despacho").toString(), QString("000"));
    QCOMPARE(guia("Balance/Liquidación: Color Letras Totales").toString(), QString("1"));
    QCOMPARE(guia("Mayor Perdidas y Ganancias para Balance Liquidación").toString(), QString("1292"));
    // This row is kept under the company CUALQUIERA, so the usual PRUEBA lookup would not find it.
    QCOMPARE(guia("Uso Privado de TBQ con Año Separado", "CUALQUIERA").toString(), QString("MelMel"));
    // Steps 1 to 7: 6 + 9 + 2 + 1 + 1 + 11 + 10 rows.
    QCOMPARE(FilasGuia(), 40);
    // A second run finds every row.
    QVERIFY(CtrlConstantesKum());
    // Still 40: a repeated run must neither duplicate rows nor add new ones.
    QCOMPARE(FilasGuia(), 40);
}

void TstCtrlConstantesKum::raizNoEsTitulo_data()
{
    filasPorMotor([](const auto& fila) {
        for (int i = 0; i < 9; ++i)
            fila(kRaices[i].clave, i);
    });
}

// A root of the right length that is no title: its message, the roots before it
// set, the ones after it neither read nor changed.
void TstCtrlConstantesKum::raizNoEsTitulo()
{
    VELMOR_MOTOR();
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Raiz& r = kRaices[caso];
    // Four characters long, so it gets past the length test, but prepara created no title with
    // this code.
    ponKum(r.clave, "6999");
    // A marker in every session member, so that a root the check never reached can be told from
    // one set to its default.
    for (const Raiz& x : kRaices)
        Estado().*x.sesion = "ANTES";
    e.cajas().ok();
    QVERIFY(!CtrlConstantesKum());
    QCOMPARE(e.cajas().cajas().size(), 1);
    esCritico(e.cajas().cajas().at(0), QString::fromUtf8(r.falta) + "6999 NO Existe");
    for (int i = 0; i < 9; ++i) {
        const Raiz& x = kRaices[i];
        // With caso 2, roots 0 and 1 hold their defaults, root 2 holds 6999 and roots 3 to 8 still
        // say ANTES.
        QCOMPARE(Estado().*x.sesion, i < caso ? QString(x.defecto) : i == caso ? QString("6999") : QString("ANTES"));
        // Rows up to the failing one exist: the earlier ones created by the check, the failing one
        // stored by ponKum above.
        QCOMPARE(guia(x.clave).isValid(), i <= caso);
    }
    QVERIFY(!guia(kVentas).isValid());
}

void TstCtrlConstantesKum::raizDeOtraLongitud_data()
{
    filasPorMotor([](const auto& fila) {
        for (int i = 0; i < 9; ++i) {
            fila(QByteArray(kRaices[i].clave) + " of 5", i);
            // Adding 100 marks the short variant: 103 means root 3 cut to three characters, while
            // 3 means the same root with a digit added.
            fila(QByteArray(kRaices[i].clave) + " of 3", i + 100);
        }
    });
}

// Whatever the titles hold, a root of a length other than the title's fails.
void TstCtrlConstantesKum::raizDeOtraLongitud()
{
    VELMOR_MOTOR();
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Raiz& r = kRaices[caso % 100];
    // For root 4, "1852" becomes "18520" in case 4 and "185" in case 104.
    const QString raiz = caso >= 100 ? QString(r.defecto).left(3) : QString(r.defecto) + "0";
    ponKum(r.clave, raiz);
    // In the short cases this makes the root an existing title, so only its length can make the
    // check fail.
    QVERIFY(AltaTitulo(Estado().ConexionDalVex, raiz.left(3), "T", "A"));
    e.cajas().ok();
    QVERIFY(!CtrlConstantesKum());
    QCOMPARE(e.cajas().cajas().size(), 1);
    esCritico(e.cajas().cajas().at(0), QString::fromUtf8(r.largo) + "4 posiciones");
    // The session receives the root before its length is tested, so the rejected value stays
    // there.
    QCOMPARE(Estado().*r.sesion, raiz);
}

void TstCtrlConstantesKum::cuentasDeHonorarios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Cuenta") + " WHERE CdCt = ?", { "7050001" }));
    e.cajas().ok();
    QVERIFY(!CtrlConstantesKum());
    esCritico(e.cajas().cajas().at(0), "Cuenta de Ventas 7050001 NO Existe");
    // Every root was set before the accounts were looked up.
    for (const Raiz& r : kRaices)
        QCOMPARE(Estado().*r.sesion, QString(r.defecto));
    // The sales account failed first, so the VAT row was never reached.
    QVERIFY(!guia(kIva).isValid());

    // With the sales account back, the second run gets past it and reaches the VAT account, whose
    // code now names no account.
    QVERIFY(AltaCuenta(b, "7050001"));
    ponKum(kIva, "4770009");
    // Drops the box from the first run, so the list compared below holds only the second message.
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!CtrlConstantesKum());
    QCOMPARE(e.cajas().textos(), QStringList({ "Cuenta de Iva 4770009 NO Existe" }));
    QVERIFY(!guia("Codigo Seccion Despacho").isValid());
}

void TstCtrlConstantesKum::monedaBase_data()
{
    filasPorMotor([](const auto& fila) {
        fila("euro in small letters", 0);
        fila("accounting in another currency", 1);
        fila("another currency in both", 2);
    });
}

void TstCtrlConstantesKum::monedaBase()
{
    VELMOR_MOTOR();
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    // Case 0 differs from EURO only in letter case, which shows that the comparison is
    // case-sensitive.
    if (caso == 0)
        ponKum(kMoneda, "euro");
    if (caso >= 1)
        Constantes().CdMonedaBase = "PTAS";
    // Here the stored currency and the accounting's agree, yet the check must still refuse:
    // matching each other is not enough, both have to be EURO.
    if (caso == 2)
        ponKum(kMoneda, "PTAS");
    e.cajas().ok();
    QVERIFY(!CtrlConstantesKum());
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja& c = e.cajas().cajas().at(0);
    QCOMPARE(c.texto, SaltosDeLinea(4) + "Aplicación Preparada solo para 'EUROS'" + SaltosDeLinea(3));
    QCOMPARE(c.titulo, QString("Aplicación Preparada solo para 'EUROS'"));
    // Unlike the root messages, this one is informative rather than critical, and is framed with
    // four and three line breaks.
    QCOMPARE(c.estilo, int(vbOKOnly + vbInformation));
    // The check stops there: the later constants are not created.
    QVERIFY(!guia("Porcentaje de IVA").isValid());
    // No currency row was stored in this case, so the check created it with its default before
    // refusing.
    if (caso == 1)
        QCOMPARE(guia(kMoneda).toString(), QString("EURO"));
}

// Lookups on an accounting base that is not open are reported, not passed.
void TstCtrlConstantesKum::sinBaseContable()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    // Closed only after prepara, which needs the connection to create the titles and accounts.
    Estado().ConexionDalVex = Base();
    e.cajas().ok();
    QVERIFY(!CtrlConstantesKum());
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    // The first root was already in the session when its title lookup failed.
    QCOMPARE(Estado().MayorDescuadres, QString("5550"));
}

QTEST_MAIN(TstCtrlConstantesKum)
#include "tst_ctrlconstanteskum.moc"
