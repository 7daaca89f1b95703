// Checks of an owner before saving, the payer and receipt rules, the stored form of
// codes and the number boxes' texts, without a window and without a database.

#include "EntornoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"
#include "properties/ControlesPropi.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Data-driven checks that start from one owner record accepted by ControlaAntesDeGrabar, spoil it
// in a named way and compare the returned focus and the messages shown with what the row expects.
// A row's name doubles as its input: the test passes the current tag to the function that alters
// the record, so table and alteration must use the same text. Message boxes are answered by a
// scripted environment, which has to be prepared before each check runs. The remaining tests call
// the conversion functions directly and compare payers, codes and numbers in both directions where
// both exist. The field enumeration is registered here because test columns carry it as a
// metatype.
Q_DECLARE_METATYPE(velmor::CampoPropi)

namespace {

// Countries known to the checks: Spain, France, and one without a name.
EntornoControlesPropi entorno(QStringList* traza = nullptr, const RespuestaGuion* cajas = nullptr)
{
    // A traza given without cajas would crash, since the tab callback reads the number of boxes
    // through that pointer. Both objects are captured by address and must outlive the returned
    // environment. Without a traza the callback is left as the default constructor sets it.
    EntornoControlesPropi e;
    // Three answers are possible: a name, an empty optional for a code that does not exist, and a
    // null QVariant for a code that exists without a name. "XX" ends in the second and "NU" in the
    // third, and the checks word the two faults differently.
    e.pais = [](const QString& p) -> std::optional<QVariant> {
        if (p == QLatin1String("ES"))
            return QVariant(QStringLiteral("ESPAÑA"));
        if (p == QLatin1String("FR"))
            return QVariant(QStringLiteral("FRANCIA"));
        if (p == QLatin1String("NU"))
            return QVariant();
        return std::nullopt;
    };
    if (traza)
        e.muestraPestana = [traza, cajas](int p) {
            *traza << QStringLiteral("tab %1 after %2 boxes").arg(p).arg(cajas->cajas().size());
        };
    return e;
}

// An owner that passes every check: the owner block pays everything by bank.
RegistroPropi valido()
{
    RegistroPropi r = PropietarioNuevo(QStringLiteral("001"), QStringLiteral("005"));
    // Only the first address is filled in. The other two keep what PropietarioNuevo gives them,
    // including the country ES, so they must pass with an empty tax number.
    r.dir[0] = { "ES", "12345678Z", "GARCIA PEREZ JUAN", "CL MAYOR 1", "46", "VALENCIA", "46001", "VALÈNCIA",
                 "963000000", "juan@correo.es" };
    // The control digits really match, which the bank check needs. For 21000418 the weighted sum
    // is 95, remainder 7 modulo 11, giving 4; for 0200051332 it is 105, remainder 6, giving 5.
    // Changing any digit of the account means recalculating the 45.
    r.banco[0] = { "GARCIA PEREZ JUAN", "2100", "0418", "45", "0200051332", "REF-1", "B" };
    r.local[0] = QStringLiteral("PISO 1 A");
    r.pagador.fill(Pagador::Propietario);
    return r;
}

// Applies the alteration named by caso to a valid record. "valido" changes nothing, and an unknown
// name fails the row, so a misspelt tag cannot pass as a valid owner. QFAIL only leaves this
// function; the calling test goes on with the record unchanged.
void cambia(RegistroPropi& r, const QString& caso)
{
    // References, not copies: the edits below must reach the caller's record.
    DireccionPropi& d1 = r.dir[0];
    BancoPropi& b1 = r.banco[0];
    if (caso == "pais 1 vacio") d1.cdPais.clear();
    else if (caso == "pais 1 inexistente") d1.cdPais = "XX";
    else if (caso == "pais 1 nulo") d1.cdPais = "NU";
    else if (caso == "pais 2 inexistente") r.dir[1].cdPais = "XX";
    else if (caso == "pais 2 nulo") r.dir[1].cdPais = "NU";
    else if (caso == "pais 3 inexistente") r.dir[2].cdPais = "XX";
    else if (caso == "pais 3 nulo") r.dir[2].cdPais = "NU";
    else if (caso == "pais 2 vacio con nif") { r.dir[1].cdPais.clear(); r.dir[1].nif = "12345678Z"; }
    else if (caso == "pais 3 vacio sin nif") r.dir[2].cdPais.clear();
    else if (caso == "nif 1 corto") d1.nif = "1234";
    else if (caso == "nif 3 malo") r.dir[2].nif = "X1";
    else if (caso == "nif 3 extranjero") { r.dir[2].cdPais = "FR"; r.dir[2].nif = "ABC"; }
    else if (caso == "nombre vacio") d1.txNif.clear();
    else if (caso == "nombre en blanco") d1.txNif = "   ";
    else if (caso == "direccion vacia") d1.direc = " ";
    else if (caso == "municipio vacio") d1.txMuni.clear();
    else if (caso == "provincia vacia") d1.txProvi.clear();
    else if (caso == "nadie paga") r.pagador = { Pagador::Ninguno, Pagador::Ninguno, Pagador::Ninguno };
    else if (caso == "deposito sin pagador") r.pagador[LiqDeposito] = Pagador::Ninguno;
    else if (caso == "solo el inquilino paga algo") {
        // One chosen payer is enough to satisfy the question of who pays. The second block then
        // needs a destination, and "D" asks for no account data, so the rest of its bank record
        // can stay empty.
        r.pagador = { Pagador::Ninguno, Pagador::Correspondencia, Pagador::Ninguno };
        r.banco[1] = { "", "", "", "", "", "", "D" };
    }
    else if (caso == "sin destino") b1.envRb.clear();
    else if (caso == "destino X") b1.envRb = "X";
    else if (caso == "destino abogado") { b1 = {}; b1.envRb = "A"; }
    else if (caso == "destino portero de dos letras") { b1 = {}; b1.envRb = "PX"; }
    else if (caso == "banco sin titular") b1.tituCta.clear();
    else if (caso == "banco titular en blanco") b1.tituCta = "   ";
    else if (caso == "cuenta de 9") b1.ctaCte = "020005133";
    else if (caso == "control erroneo") b1.dc = "46";
    else if (caso == "asteriscos sin referencia") { b1.dc = "**"; b1.referBco.clear(); }
    else if (caso == "sin referencia") b1.referBco.clear();
    else if (caso == "paga 2 sin destino") r.pagador[LiqExtraordinaria] = Pagador::Correspondencia;
    else if (caso == "paga 2 por banco sin ccc") {
        // The other kinds still belong to the owner, so block 1 is checked as well and passes; the
        // missing account is then reported in block 2.
        r.pagador[LiqOrdinaria] = Pagador::Correspondencia;
        r.banco[1] = { "INQUILINO", "", "", "", "", "", "B" };
    } else if (caso == "no paga 2 con basura") r.banco[1] = { "", "12", "", "", "", "", "X" };
    else if (caso == "local vacio") r.local[0].clear();
    else if (caso == "local en blanco") { r.local[0] = "  "; r.local[1] = "2"; r.local[2] = "3"; r.local[3] = "4"; }
    else if (caso == "nombre y pais 2") { d1.txNif.clear(); r.dir[1].cdPais = "XX"; }
    else if (caso != "valido") QFAIL(qPrintable("unknown case " + caso));
}

// Shared by the table and by the new owner's test, so a change of wording is made in one place.
const QString kQuienPaga = QStringLiteral("En esta Vivienda, ¿Quien paga los Recibos?");
const QString kDestino = QStringLiteral("Indicar lugar de cobro de los recibos que se emitan (Destino)");

} // namespace

// Qt Test finds the slots by name and pairs each test with the function of the same name plus
// "_data". Rename both together, or the test runs without its rows.
class TstControlesPropi : public QObject {
    Q_OBJECT
private slots:
    void controles_data();
    void controles();
    void pestanaAntesDelMensaje_data();
    void pestanaAntesDelMensaje();
    void pagadores_data();
    void pagadores();
    void propietarioNuevoPaga();
    void codigos_data();
    void codigos();
    void numeros_data();
    void numeros();
};

void TstControlesPropi::controles_data()
{
    // Tabs count from 0 and blocks from 1, while the record's arrays count from 0: a fault in
    // dir[1] is expected as tab 1, block 2. Tab -1 means that no fault is expected, and the block
    // and field of that row are then not compared.
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("pestana");
    QTest::addColumn<int>("bloque");
    QTest::addColumn<CampoPropi>("campo");
    using C = CampoPropi;
    auto fila = [](const char* caso, const QString& m, int p, int b, C c) { QTest::newRow(caso) << m << p << b << c; };
    fila("valido", {}, -1, 0, C::CdPais);
    fila("pais 1 vacio", "Indicar Código del Pais del Propietario", 0, 1, C::CdPais);
    fila("pais 1 inexistente", "Pais del Propietario Inexistente", 0, 1, C::CdPais);
    fila("pais 1 nulo", "Pais del Propietario con Valor Nulo", 0, 1, C::CdPais);
    fila("pais 2 inexistente", "Pais de Correspondencia Inexistente", 1, 2, C::CdPais);
    fila("pais 2 nulo", "Pais de Correspondencia con Valor Nulo", 1, 2, C::CdPais);
    fila("pais 3 inexistente", "Pais de Otra Direccion Inexistente", 2, 3, C::CdPais);
    fila("pais 3 nulo", "Pais de Otra Direccion con Valor Nulo", 2, 3, C::CdPais);
    fila("pais 2 vacio con nif", "Imposible controlar un CIF sin indicar el pais", 1, 2, C::Nif);
    // An empty country is accepted here because there is no tax number to control; the row before
    // shows the fault when there is one.
    fila("pais 3 vacio sin nif", {}, -1, 0, C::CdPais);
    fila("nif 1 corto", "Imposible controlar un CIF «1234» NO tiene 9 posiciones", 0, 1, C::Nif);
    fila("nif 3 malo", "Imposible controlar un CIF «X1» NO tiene 9 posiciones", 2, 3, C::Nif);
    // The three-character number passes only because the country is FR. With the default ES, the
    // row above expects the nine-position fault.
    fila("nif 3 extranjero", {}, -1, 0, C::CdPais);
    fila("nombre vacio", "Indicar Nombre del Propietario", 0, 1, C::TxNif);
    fila("nombre en blanco", "Indicar Nombre del Propietario", 0, 1, C::TxNif);
    fila("direccion vacia", "Indicar Dirección del Propietario", 0, 1, C::Direc);
    fila("municipio vacio", "Indicar Municipio del Propietario", 0, 1, C::TxMuni);
    fila("provincia vacia", "Indicar Provincia del Propietario", 0, 1, C::TxProvi);
    fila("nadie paga", kQuienPaga, 0, 1, C::PagoOrdi);
    fila("deposito sin pagador", {}, -1, 0, C::CdPais);
    fila("solo el inquilino paga algo", {}, -1, 0, C::CdPais);
    fila("sin destino", kDestino, 0, 1, C::EnvRb);
    fila("destino X", "Cobro/Destino NO ES 'A'bogado, 'B'anco, 'C'obrador, 'D'espacho ni 'P'ortero", 0, 1, C::EnvRb);
    fila("destino abogado", {}, -1, 0, C::CdPais);
    // The destination may be longer than one letter: "PX" is accepted as P, whereas "X" is
    // refused. The bank record is emptied first, so the row also shows that this destination needs
    // no account.
    fila("destino portero de dos letras", {}, -1, 0, C::CdPais);
    fila("banco sin titular", "Indicar Titular de la Cuenta que pagará los recibos", 0, 1, C::TituCta);
    // Blanks count as a holder here, while an owner's name made of blanks is a fault. Trimming the
    // holder in the check would break this row.
    fila("banco titular en blanco", {}, -1, 0, C::CdPais);
    fila("cuenta de 9", "Completar los Campos del 'CCC'", 0, 1, C::Clv1);
    // The stored digits become 46 against the calculated 45. The text is compared exactly, line
    // breaks included.
    fila("control erroneo",
         "Los Digitos de Control calculados, no\r\ncoinciden con los digitados. Modificar\r\n"
         "los codigos Bancarios, o poner '**'",
         0, 1, C::Clv1);
    // With "**" the digits are not compared, so the check gets as far as the missing reference.
    fila("asteriscos sin referencia", "Indicar Referencia ante el Banco", 0, 1, C::ReferBco);
    fila("sin referencia", "Indicar Referencia ante el Banco", 0, 1, C::ReferBco);
    fila("paga 2 sin destino", kDestino, 1, 2, C::EnvRb);
    fila("paga 2 por banco sin ccc", "Completar los Campos del 'CCC'", 1, 2, C::Clv1);
    // The owner pays every kind in this row, so the wrong destination and the incomplete account
    // of block 2 are not looked at.
    fila("no paga 2 con basura", {}, -1, 0, C::CdPais);
    fila("local vacio", "La Descripción 1 del Local ES OBLIGATORIA (Recibos Banco)", 3, 0, C::Local1);
    // The other three descriptions are filled in and do not make up for a blank first one.
    fila("local en blanco", "La Descripción 1 del Local ES OBLIGATORIA (Recibos Banco)", 3, 0, C::Local1);
    // Two faults at once: the name in block 1 is reported before the country in block 2, and only
    // one message may appear.
    fila("nombre y pais 2", "Indicar Nombre del Propietario", 0, 1, C::TxNif);
}

void TstControlesPropi::controles()
{
    QFETCH(QString, mensaje);
    QFETCH(int, pestana);
    QFETCH(int, bloque);
    QFETCH(CampoPropi, campo);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    RegistroPropi r = valido();
    cambia(r, QString::fromUtf8(QTest::currentDataTag()));
    const auto f = ControlaAntesDeGrabar(r, entorno());
    if (pestana < 0) {
        // An accepted record must also be silent, so a stray message fails the row.
        QVERIFY(!f);
        QCOMPARE(e.cajas().textos(), QStringList());
        return;
    }
    QVERIFY(f);
    QCOMPARE(*f, (FocoPropi { pestana, bloque, campo }));
    // Each fault is told once, by the check or by the test it calls.
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    const Caja& c = e.cajas().cajas().first();
    // Leaves out just the control digits' message, whose box is compared by text alone. The other
    // messages must be their own title and have six line breaks before and five after.
    if (campo != CampoPropi::Clv1 || mensaje.startsWith(QLatin1String("Completar"))) {
        QCOMPARE(c.titulo, mensaje);
        QCOMPARE(c.texto, SaltosDeLinea(6) + mensaje + SaltosDeLinea(5));
        QCOMPARE(c.estilo, int(vbInformation));
    }
}

void TstControlesPropi::pestanaAntesDelMensaje_data()
{
    QTest::addColumn<QStringList>("traza");
    // An empty trace means the check did not switch tabs itself; the tab to show is still in the
    // focus it returns.
    QTest::newRow("pais 2 inexistente") << QStringList();
    QTest::newRow("nombre vacio") << QStringList();
    // "after 0 boxes" is what proves the order: had the message come first, the count would read
    // 1.
    QTest::newRow("sin destino") << QStringList { "tab 0 after 0 boxes" };
    QTest::newRow("paga 2 sin destino") << QStringList { "tab 1 after 0 boxes" };
    QTest::newRow("local vacio") << QStringList { "tab 3 after 0 boxes" };
}

// Payment and premises faults show their tab before the message; the others after.
void TstControlesPropi::pestanaAntesDelMensaje()
{
    QFETCH(QStringList, traza);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    RegistroPropi r = valido();
    cambia(r, QString::fromUtf8(QTest::currentDataTag()));
    QStringList visto;
    QVERIFY(ControlaAntesDeGrabar(r, entorno(&visto, &e.cajas())));
    QCOMPARE(visto, traza);
    QCOMPARE(e.cajas().cajas().size(), 1);
}

void TstControlesPropi::pagadores_data()
{
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<int>("pagador");
    QTest::addColumn<QString>("regrabado");
    QTest::newRow("P") << QVariant("P") << int(Pagador::Propietario) << "P";
    QTest::newRow("C") << QVariant("C") << int(Pagador::Correspondencia) << "C";
    // Reading is not reversible for these last rows: anything other than "P" becomes
    // Correspondencia, so a null, an empty text or "X" is written back as "C".
    QTest::newRow("Null") << QVariant() << int(Pagador::Correspondencia) << "C";
    QTest::newRow("vacio") << QVariant("") << int(Pagador::Correspondencia) << "C";
    QTest::newRow("otra letra") << QVariant("X") << int(Pagador::Correspondencia) << "C";
}

void TstControlesPropi::pagadores()
{
    QFETCH(QVariant, guardado);
    QFETCH(int, pagador);
    QFETCH(QString, regrabado);
    QCOMPARE(int(PagadorGuardado(guardado)), pagador);
    QCOMPARE(PagoGuardado(Pagador(pagador)), regrabado);
}

// A new owner starts with no payer chosen for any kind: the checks ask who pays
// once the address is complete, and nothing is taken for granted.
void TstControlesPropi::propietarioNuevoPaga()
{
    EntornoPrueba e;
    RegistroPropi r = PropietarioNuevo();
    for (Pagador p : r.pagador)
        QCOMPARE(int(p), int(Pagador::Ninguno));
    for (const DireccionPropi& d : r.dir)
        QCOMPARE(d.cdPais, QString("ES"));
    // Nothing typed yet: the first fault is the owner's name, not the payer.
    e.cajas().aceptaAvisos();
    const auto f = ControlaAntesDeGrabar(r, entorno());
    QVERIFY(f);
    QCOMPARE(f->campo, CampoPropi::TxNif);
    // Everything else filled in: who pays is asked.
    RegistroPropi v = valido();
    v.pagador = PropietarioNuevo().pagador;
    // Without this the first check's message would still be listed and the comparison of texts
    // below would fail.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    const auto g = ControlaAntesDeGrabar(v, entorno());
    QVERIFY(g);
    QCOMPARE(e.cajas().textos(), QStringList { kQuienPaga });
    QCOMPARE(g->campo, CampoPropi::PagoOrdi);
}

void TstControlesPropi::codigos_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("completo");
    // Digits lose their blanks and are filled with zeros to three places; letters are only put in
    // capitals, so "a1" stays at two characters. Completeness is judged on what was typed: "01 "
    // is three characters long but not complete.
    QTest::newRow("tres cifras") << "005" << "005" << true;
    QTest::newRow("una cifra") << "5" << "005" << false;
    QTest::newRow("dos cifras") << "12" << "012" << false;
    QTest::newRow("blanco detras") << "01 " << "001" << false;
    QTest::newRow("blanco delante") << " 7" << "007" << false;
    QTest::newRow("letras") << "a1" << "A1" << false;
    QTest::newRow("tres letras") << "abc" << "ABC" << true;
    QTest::newRow("comodin") << "%" << "%" << false;
    QTest::newRow("vacio") << "" << "" << false;
}

void TstControlesPropi::codigos()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    QFETCH(bool, completo);
    QCOMPARE(CodigoGuardado(tecleado), guardado);
    QCOMPARE(CodigoCompleto(tecleado), completo);
    const MayoresPropi m;
    // Both accounts are built from the stored form, not the typed one: "5" gives 4302001005 and
    // 4202005. An empty code leaves the bare prefix.
    QCOMPARE(CodigoCuentaPropietario(m, "1", tecleado), "4302001" + guardado);
    QCOMPARE(CodigoCuentaFinca(m, tecleado), "4202" + guardado);
}

void TstControlesPropi::numeros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor"); // Importe::texto(), empty when no number
    QTest::addColumn<QString>("plano");
    QTest::addColumn<QString>("coeficiente");
    QTest::addColumn<QString>("importe");
    // Amounts end in a blank when positive and in a minus sign when negative, and both forms must
    // be readable. The same value loses its trailing zeros in the plain form and keeps four
    // decimals as a coefficient.
    QTest::newRow("formato importe") << "1.234,50 " << "1234.5000" << "1234,5" << "1234,5000" << "1.234,50 ";
    QTest::newRow("negativo") << "3,00-" << "-3.0000" << "-3" << "-3,0000" << "3,00-";
    QTest::newRow("coeficiente") << "2,5000" << "2.5000" << "2,5" << "2,5000" << "2,50 ";
    QTest::newRow("cero") << "0,0000" << "0.0000" << "0" << "0,0000" << "0,00 ";
    QTest::newRow("plano") << "5,1234" << "5.1234" << "5,1234" << "5,1234" << "5,12 ";
    QTest::newRow("menos delante") << "-7" << "-7.0000" << "-7" << "-7,0000" << "7,00-";
    QTest::newRow("vacio") << "" << "" << "" << "" << "";
    QTest::newRow("letras") << "12a" << "" << "" << "" << "";
    QTest::newRow("dos signos") << "-3-" << "" << "" << "" << "";
}

void TstControlesPropi::numeros()
{
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    QFETCH(QString, plano);
    QFETCH(QString, coeficiente);
    QFETCH(QString, importe);
    // The constants are shared by the whole program, so they are reset and then given two decimals
    // and the matching mask before anything is read or formatted.
    ReiniciaConstantes();
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    // The coefficient's box reads four decimals, the amounts' the currency's.
    const auto i = LeeImporte(texto, 4);
    QCOMPARE(i.has_value(), !valor.isEmpty());
    // Texts that are no number stop here; their remaining columns are empty and unused.
    if (!i)
        return;
    QCOMPARE(i->texto(), valor);
    QCOMPARE(NumeroPlano(*i), plano);
    QCOMPARE(FormatoCoeficiente(*i), coeficiente);
    QCOMPARE(FormateaImporte(*i), importe);
    // What a box shows reads back to the same value.
    QCOMPARE(LeeImporte(FormateaImporte(*i))->texto(), i->redondea(2).texto());
    QCOMPARE(LeeImporte(FormatoCoeficiente(*i), 4)->texto(), valor);
    QCOMPARE(LeeImporte(plano, 4)->texto(), valor);
}

// Starts the tests with a core application only, so no display is needed. The class is declared in
// a source file, which is why its moc output is included right after.
QTEST_GUILESS_MAIN(TstControlesPropi)
#include "tst_controlespropi.moc"
