#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunSubCta.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Dates are read day first: "01/09/2025" is the first of September. Text in another form gives an
// invalid QDate, not an error.
QDate d(const char* texto) { return QDate::fromString(QString::fromLatin1(texto), "dd/MM/yyyy"); }

// The first four digits of an account name its title: 572000000001 belongs to 5720, 800000000001
// to 8000. A new account used here to post successfully needs its title added in prepara.
const QString kBanco = "572000000001";
const QString kGasto = "600000000001";
const QString kOrden = "800000000001";
const QString kProhibida = "572000000009";
const QString kRecibeProhibidos = "555000000001";
// Account expected to receive the 2025 opening balance of 2024 movements whose title is of kind G
// or J. prepara gives it no title and no account row, and the posting must work all the same.
const QString kPerdiGanan = "12902024";

// Fiscal years 2024 and 2025 from the month given, with the accounts, titles,
// movements and both tables of sums.
Base prepara(SesionPrueba& s, int mes = 1, bool conTituloProhibidos = true, bool conSubCtaActu = true)
{
    // An empty Base signals failure. Every test checks valida() before writing movements, because
    // nothing after it makes sense without the tables.
    if (!PreparaBases(s))
        return {};
    // The month only shifts where the fiscal years start. The tables keep the suffixes 24 and 25,
    // so with a September start August 2026 still belongs to SubCta25.
    PonEjercicios(mes, 2025);
    const Base b = Estado().ConexionDalVex;
    bool ok = CreaCuenta(b) && CreaTitulo(b) && CreaMovtos(b) && CreaSubCta(b, "24")
        && (!conSubCtaActu || CreaSubCta(b, "25"));
    ok = ok && AltaTitulo(b, "5720", "BANCOS", "A") && AltaTitulo(b, "6000", "COMPRAS", "G")
        && AltaTitulo(b, "8000", "GRUPO 8", "J") && AltaCuenta(b, kBanco) && AltaCuenta(b, kGasto)
        && AltaCuenta(b, kProhibida, "PROHIBIDA", {}, "S");
    // Without title 5550 a movement rewritten to kRecibeProhibidos finds no title there;
    // "prohibida sin mayor" in fallos depends on it.
    if (conTituloProhibidos)
        ok = ok && AltaTitulo(b, "5550", "PROHIBIDOS", "A");
    return ok ? b : Base();
}

// Dereferences the parsed result, so the text must be a valid amount. A movement without amount is
// written with QVariant() instead.
QVariant pts(const char* texto) { return QVariant::fromValue(*Importe::deTexto(QString::fromLatin1(texto))); }

// Builds the key of a sums row: account padded to 12, section to 3, destination to 12, 27
// characters in all. A missing section or destination becomes blanks. Nothing is cut here, so an
// overlong part would shift the ones behind it.
QString clave(const QString& cuenta, const QString& seccion = {}, const QString& destino = {})
{
    return cuenta.leftJustified(12, ' ') + seccion.leftJustified(3, ' ') + destino.leftJustified(12, ' ');
}

// The non-zero columns of a row, "Columna=importe" in table order; "(sin fila)" when missing.
QString sumas(const Base& b, const QString& anno, const QString& queKey)
{
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("SubCta" + anno) + " WHERE QueKey = ?", { queKey });
    // A row that holds only zeros gives an empty string, not this text. The tests lean on that
    // difference to tell an emptied row from one that was never made.
    if (!rs || rs->vacio())
        return "(sin fila)";
    QStringList r;
    // Relies on amounts filling every column from SldIni to the last one. Names are lowered so
    // that one expected text serves both engines.
    for (int i = rs->indiceCampo("SldIni"); i < rs->numCampos(); ++i) {
        const Importe v = rs->importe(rs->nombreCampo(i));
        if (!v.esCero())
            r << rs->nombreCampo(i).toLower() + "=" + v.texto();
    }
    return r.join(' ');
}

int filas(const Base& b, const QString& tabla)
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla)).toInt();
}

// Every row of the movements and of both tables of sums, to show that nothing changed.
QString todo(const Base& b)
{
    QStringList r;
    for (const QString& t : QStringList { "Movtos", "SubCta24", "SubCta25" }) {
        // One case of fallos runs without SubCta25, and its copies must still be comparable.
        if (!ExisteTabla(b, t))
            continue;
        // The fixed order makes two copies of the same rows equal as text.
        auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla(t) + " ORDER BY 1");
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->numCampos(); ++i)
                f << rs->valor(i).toString();
            r << t + ":" + f.join('|');
        }
    }
    return r.join('\n');
}

// Rebuilds the whole text of an informational box around its line, so a change in the line breaks
// fails fallos as well.
QString aviso(const QString& linea)
{
    return SaltosDeLinea(6) + linea + SaltosDeLinea(2) + "ANULA ASIENTO O MODIFICACION" + SaltosDeLinea(5);
}

// Adds the case once for each engine and lets resto append the remaining values. The engine goes
// in first, so motorPrueba has to be the first column the calling _data method declares.
void motores(const char* caso, const std::function<void(QTestData&)>& resto)
{
    resto(QTest::addRow("sqlite/%s", caso) << int(Motor::SQLite));
    resto(QTest::addRow("postgres/%s", caso) << int(Motor::PostgreSQL));
}

} // namespace

// The tests share no state: each makes its own EntornoPrueba and SesionPrueba, so they can run
// alone or in any order.
class TstSubCta : public QObject
{
    Q_OBJECT
private slots:
    void meses_data();
    void meses();
    void anadeYQuita_data() { FilasMotor(); }
    void anadeYQuita();
    void ejercicioAnterior_data();
    void ejercicioAnterior();
    void fueraDeEjercicios_data();
    void fueraDeEjercicios();
    void cuentaProhibida_data();
    void cuentaProhibida();
    void importeNulo_data() { FilasMotor(); }
    void importeNulo();
    void fallos_data();
    void fallos();
};

void TstSubCta::meses_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("mesIni");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("doh");
    QTest::addColumn<QString>("columna");
    // The column number counts months from the start of the fiscal year, not from January.
    // Starting in July, March 2026 is the ninth month, hence habfis09; starting in September,
    // August 2026 is the twelfth. Only "D" goes to the debit side: "X" lands in habfis like "H".
    const struct {
        const char* caso;
        int mes;
        QDate fecha;
        const char* doh;
        const char* columna;
    } casos[] = {
        { "enero", 1, d("15/01/2025"), "D", "debfis01" },
        { "diciembre", 1, d("31/12/2025"), "D", "debfis12" },
        { "haber", 1, d("10/02/2025"), "H", "habfis02" },
        { "otro lado", 1, d("10/02/2025"), "X", "habfis02" },
        { "septiembre desde septiembre", 9, d("01/09/2025"), "D", "debfis01" },
        { "agosto desde septiembre", 9, d("31/08/2026"), "D", "debfis12" },
        { "marzo desde julio", 7, d("15/03/2026"), "H", "habfis09" },
    };
    for (const auto& c : casos)
        motores(c.caso, [&](QTestData& t) { t << c.mes << c.fecha << c.doh << c.columna; });
}

void TstSubCta::meses()
{
    VELMOR_MOTOR();
    QFETCH(int, mesIni);
    QFETCH(QDate, fecha);
    QFETCH(QString, doh);
    QFETCH(QString, columna);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s, mesIni);
    QVERIFY(b.valida());
    const qint32 r = AltaMovto(b, kBanco, fecha, pts("100.25"), doh);
    QVERIFY(SumaMovtoEnSubCta(r, 1, "N"));
    // Compares the whole text of the row, so an amount added to a second column would fail too.
    QCOMPARE(sumas(b, "25", clave(kBanco)), columna + "=100.2500");
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("SubCta25"));
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("QueKey"), clave(kBanco));
    QCOMPARE(rs->texto("CdCt"), kBanco);
    QCOMPARE(rs->texto("CdSe"), QString());
    QCOMPARE(rs->texto("Dstn"), QString());
    // A movement of the current year must leave the previous year's table alone.
    QCOMPARE(filas(b, "SubCta24"), 0);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstSubCta::anadeYQuita()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const QString k = clave(kBanco, "S01", "430000000001");
    const qint32 a = AltaMovto(b, kBanco, d("10/02/2025"), pts("100"), "D", "S01", "430000000001");
    const qint32 c = AltaMovto(b, kBanco, d("11/02/2025"), pts("50.5"), "D", "S01", "430000000001");
    QVERIFY(SumaMovtoEnSubCta(a, 1, "N"));
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("SubCta25"));
    QCOMPARE(rs->texto("QueKey"), k);
    QCOMPARE(rs->texto("CdSe"), QString("S01"));
    QCOMPARE(rs->texto("Dstn"), QString("430000000001"));
    QCOMPARE(sumas(b, "25", k), QString("debfis02=100.0000"));
    QVERIFY(SumaMovtoEnSubCta(c, 1, "N"));
    QCOMPARE(sumas(b, "25", k), QString("debfis02=150.5000"));
    // Taking out is the same call with sign -1: 150.5 less 50.5 leaves the 100 of the first
    // movement.
    QVERIFY(SumaMovtoEnSubCta(c, -1, "N"));
    QCOMPARE(sumas(b, "25", k), QString("debfis02=100.0000"));
    QVERIFY(SumaMovtoEnSubCta(a, -1, "N"));
    // The row stays, with zeros.
    QCOMPARE(sumas(b, "25", k), QString());
    QCOMPARE(filas(b, "SubCta25"), 1);
}

void TstSubCta::ejercicioAnterior_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("cuenta");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("doh");
    QTest::addColumn<QString>("anterior");   // sums of the account in 2024
    QTest::addColumn<QString>("saldoEn");    // account of the opening balance in 2025
    QTest::addColumn<QString>("saldo");      // sums of that row in 2025
    // A 2024 movement is posted twice: in its month column of SubCta24 and in SldIni of SubCta25,
    // debit as plus and credit as minus. Title kind A keeps the balance on the account itself;
    // kinds G and J send it to kPerdiGanan.
    const struct {
        const char* caso;
        QString cuenta;
        QDate fecha;
        const char* doh;
        const char* anterior;
        QString saldoEn;
        const char* saldo;
    } casos[] = {
        { "activo al debe", kBanco, d("31/12/2024"), "D", "debfis12=80.0000", kBanco, "sldini=80.0000" },
        { "activo al haber", kBanco, d("01/01/2024"), "H", "habfis01=80.0000", kBanco, "sldini=-80.0000" },
        { "gasto al haber", kGasto, d("15/06/2024"), "H", "habfis06=80.0000", kPerdiGanan, "sldini=-80.0000" },
        { "grupo 8 al debe", kOrden, d("15/06/2024"), "D", "debfis06=80.0000", kPerdiGanan, "sldini=80.0000" },
    };
    for (const auto& c : casos)
        motores(c.caso, [&](QTestData& t) {
            t << c.cuenta << c.fecha << c.doh << c.anterior << c.saldoEn << c.saldo;
        });
}

void TstSubCta::ejercicioAnterior()
{
    VELMOR_MOTOR();
    QFETCH(QString, cuenta);
    QFETCH(QDate, fecha);
    QFETCH(QString, doh);
    QFETCH(QString, anterior);
    QFETCH(QString, saldoEn);
    QFETCH(QString, saldo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const qint32 r = AltaMovto(b, cuenta, fecha, pts("80"), doh, "S01");
    QVERIFY(SumaMovtoEnSubCta(r, 1, "N"));
    QCOMPARE(sumas(b, "24", clave(cuenta, "S01")), anterior);
    QCOMPARE(sumas(b, "25", clave(saldoEn, "S01")), saldo);
    QCOMPARE(filas(b, "SubCta24"), 1);
    // A single row in 2025 proves that kGasto and kOrden get no opening balance of their own
    // besides the one on kPerdiGanan.
    QCOMPARE(filas(b, "SubCta25"), 1);
    // Taken out again, both rows come back to zeros.
    QVERIFY(SumaMovtoEnSubCta(r, -1, "N"));
    QCOMPARE(sumas(b, "24", clave(cuenta, "S01")), QString());
    QCOMPARE(sumas(b, "25", clave(saldoEn, "S01")), QString());
}

void TstSubCta::fueraDeEjercicios_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QDate>("fecha");
    // With years starting in January 2024 and 2025, these are the first day after the range and
    // the last day before it.
    motores("tope", [](QTestData& t) { t << d("01/01/2026"); });
    motores("antes del anterior", [](QTestData& t) { t << d("31/12/2023"); });
}

void TstSubCta::fueraDeEjercicios()
{
    VELMOR_MOTOR();
    QFETCH(QDate, fecha);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // A prohibited account: its rewrite is undone with the rest.
    const qint32 r = AltaMovto(b, kProhibida, fecha, pts("10"), "D");
    const QString antes = todo(b);
    QVERIFY(!SumaMovtoEnSubCta(r, 1, "N"));
    // A date outside both years is refused silently: the call returns false and shows no box.
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(todo(b), antes);
}

void TstSubCta::cuentaProhibida_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("indicador");
    QTest::addColumn<int>("signo");
    QTest::addColumn<QString>("cuentaFinal");
    // The account is rewritten only when adding with indicator "N". With "S", or when taking out,
    // the movement stays on the closed account and its sums go there.
    motores("cambia", [](QTestData& t) { t << "N" << 1 << kRecibeProhibidos; });
    motores("indicador S", [](QTestData& t) { t << "S" << 1 << kProhibida; });
    motores("quitando", [](QTestData& t) { t << "N" << -1 << kProhibida; });
}

void TstSubCta::cuentaProhibida()
{
    VELMOR_MOTOR();
    QFETCH(QString, indicador);
    QFETCH(int, signo);
    QFETCH(QString, cuentaFinal);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const qint32 r = AltaMovto(b, kProhibida, d("05/05/2025"), pts("12.34"), "D");
    QVERIFY(SumaMovtoEnSubCta(r, signo, indicador));
    QCOMPARE(ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Movtos") + " WHERE Recno = ?", { r }).toString(),
        cuentaFinal);
    // In the "quitando" case nothing had been added before, so taking out 12.34 leaves the column
    // at -12.34.
    QCOMPARE(sumas(b, "25", clave(cuentaFinal)), signo > 0 ? QString("debfis05=12.3400") : QString("debfis05=-12.3400"));
    QCOMPARE(filas(b, "SubCta25"), 1);
    // The Guia entry must exist exactly when the rewrite took place; the other two cases must not
    // create it.
    QCOMPARE(Guia("DalVex", "PRUEBA", "Código Cuenta que recibe los Movtos de las Cuentas Prohibidas").isValid(),
        cuentaFinal == kRecibeProhibidos);
}

void TstSubCta::importeNulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const qint32 r = AltaMovto(b, kBanco, d("05/05/2025"), QVariant(), "D");
    // A null amount counts as zero: the call succeeds and makes the row, but no column gets a
    // value.
    QVERIFY(SumaMovtoEnSubCta(r, 1, "N"));
    QCOMPARE(filas(b, "SubCta25"), 1);
    QCOMPARE(sumas(b, "25", clave(kBanco)), QString());
}

void TstSubCta::fallos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("linea"); // message line; empty for the error box
    for (const auto& [caso, linea] : { std::pair { "recno perdido", "Error: Perdido el Recno <999>" },
             { "sin cuenta", "Error: El Recno <1> no tiene cuenta" },
             { "sin mayor", "Perdido el mayor del Recno <1>" },
             { "prohibida sin mayor", "Perdido el mayor del Recno <1>" },
             { "sin fecha", "Movimiento con Recno <1> no tiene Fecha Lógica" },
             { "sin tabla del actual", "" }, { "signo", "" } })
        motores(caso, [&, caso = caso, linea = linea](QTestData& t) { t << QString(caso) << QString(linea); });
}

void TstSubCta::fallos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, linea);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // "sin tabla del actual" dates its movement in 2024, so the posting needs both tables and
    // fails for want of SubCta25. "signo" uses the same date with both tables present, and fails
    // only because the sign is 0.
    const Base b = prepara(s, 1, caso != "prohibida sin mayor", caso != "sin tabla del actual");
    QVERIFY(b.valida());
    qint32 r = 0;
    if (caso == "recno perdido")
        r = 999;
    else if (caso == "sin cuenta")
        r = AltaMovto(b, {}, d("05/05/2025"), pts("1"), "D");
    else if (caso == "sin mayor")
        r = AltaMovto(b, "999900000001", d("05/05/2025"), pts("1"), "D");
    else if (caso == "prohibida sin mayor")
        r = AltaMovto(b, kProhibida, d("05/05/2025"), pts("1"), "D");
    else if (caso == "sin fecha")
        r = AltaMovto(b, kBanco, QDate(), pts("1"), "D");
    else
        r = AltaMovto(b, kBanco, d("05/05/2024"), pts("1"), "D");
    // Sets a true NULL, whatever AltaMovto stored for the empty text. No WHERE is needed, as the
    // table holds just this movement, which is also why the messages expect Recno 1.
    if (caso == "sin cuenta")
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Movtos") + " SET CdCt = NULL"));
    // Taken after the UPDATE above, so the comparison at the end covers only what the call did.
    const QString antes = todo(b);
    e.cajas().ok();
    QVERIFY(!SumaMovtoEnSubCta(r, caso == "signo" ? 0 : 1, "N"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    if (linea.isEmpty()) {
        QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    } else {
        QCOMPARE(e.cajas().cajas().at(0).titulo, linea);
        QCOMPARE(e.cajas().cajas().at(0).texto, aviso(linea));
        QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    }
    // Nothing of the movement stays written: not the rewritten account, not the
    // previous year's sum.
    QCOMPARE(todo(b), antes);
}

QTEST_GUILESS_MAIN(TstSubCta)
#include "tst_subcta.moc"
