#include "LectorNorma19.h"
#include "PruebaRemesas.h"
#include "accounting/ConstantesDalVex.h"
#include "core/FunUbicaciones.h"
#include "properties/FunMayoresFinca.h"
#include "receipts/FunConfecDkBanco.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// What the remittance file may hold: texts the file can carry, amounts of the
// currency's decimals, totals equal to their records, and the check of a written file.
class TstSoporteSano : public QObject
{
    Q_OBJECT
private slots:
    void textosNoValidos_data();
    void textosNoValidos();
    void decimalesDeMas();
    void totalesDeSusRecibos();
    void estructura_data();
    void estructura();
    void numeroQueNoCabe();
    void discoQueNoGuarda_data();
    void discoQueNoGuarda();
    void titularConSaltoDeLinea_data() { FilasMotor(); }
    void titularConSaltoDeLinea();
    void titularFueraDelCodigo_data() { FilasMotor(); }
    void titularFueraDelCodigo();
    void bancoPorSeccion_data() { FilasMotor(); }
    void bancoPorSeccion();
    void resumenTerminaConIntro();
};

namespace
{

PresentadorNorma19 presentador()
{
    return { "S0000001H", "000", "ADMINISTRACIÓN DE FINCAS", "1234", "5678", QDate(2024, 3, 31),
        QDate(2024, 4, 5) };
}

ReciboNorma19 recibo(const QString& cdFin, const QString& cdPro, const QString& importe)
{
    return { cdFin, cdPro, "H12345678", "001", "COMUNIDAD " + cdFin, "21000418450200051332", "REF" + cdPro,
        "PEÑA " + cdPro, "21000418450200051332", "CUOTA@PISO " + cdPro, *Importe::deTexto(importe) };
}

// Two ordering parties, three receipts.
QByteArray ficheroSano()
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ResumenNorma19 s;
    const QList<ReciboNorma19> r { recibo("001", "005", "10,50"), recibo("001", "006", "0,50"),
        recibo("002", "001", "3") };
    return EscribeNorma19(b, nullptr, presentador(), r, 2, s) ? b.data() : QByteArray();
}

} // namespace

void TstSoporteSano::textosNoValidos_data()
{
    QTest::addColumn<QString>("campo"); // of the receipt, or "presentador"
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("nombrado");
    QTest::newRow("holder with CR LF") << "titular"
                                       << "LINEA1\r\nLINEA2"
                                       << "Finca 001 Propietario 006: Titular de Cuenta";
    QTest::newRow("reference with LF") << "referencia"
                                       << "RE\nF"
                                       << "Finca 001 Propietario 006: Referencia de Cuenta";
    QTest::newRow("concept with tab") << "concepto"
                                      << "CUOTA\tPISO"
                                      << "Finca 001 Propietario 006: Concepto";
    QTest::newRow("holder with DEL") << "titular"
                                     << "ANA" + QString(QChar(0x7F))
                                     << "Finca 001 Propietario 006: Titular de Cuenta";
    QTest::newRow("C1 control") << "titular"
                                << "ANA" + QString(QChar(0x85))
                                << "Finca 001 Propietario 006: Titular de Cuenta";
    QTest::newRow("presenter name") << "presentador"
                                    << "ADMIN\r\nSL"
                                    << "Nombre del Presentador";
}

// Nothing written, no file left, the owner and the field named.
void TstSoporteSano::textosNoValidos()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, nombrado);
    QTemporaryDir dir;
    PresentadorNorma19 p = presentador();
    QList<ReciboNorma19> r { recibo("001", "005", "1"), recibo("001", "006", "2") };
    if (campo == "titular")
        r[1].nombrePro = valor;
    else if (campo == "referencia")
        r[1].referBco = valor;
    else if (campo == "concepto")
        r[1].concepto = valor;
    else
        p.nombre = valor;
    QCOMPARE(TextoNoValidoNorma19(r[1]).isEmpty(), campo == "presentador");
    LimpiaErr();
    ResumenNorma19 s;
    const QString fichero = dir.filePath("RB.CSB"), copia = dir.filePath("COPIA.CSB");
    QVERIFY(!GrabaSoporteNorma19(fichero, copia, p, r, 2, s));
    QVERIFY2(Err().descripcion.startsWith(nombrado), qPrintable(Err().descripcion));
    QVERIFY(!QFile::exists(fichero));
    QVERIFY(!QFile::exists(copia));
    // Letters of the code page go in as its bytes, one it lacks as "?".
    r = { recibo("001", "005", "1") };
    r[0].nombrePro = QString::fromUtf8("IBÁÑEZ € Œ ŁUKASZ ☺");
    QVERIFY(TextoNoValidoNorma19(r[0]).isEmpty());
    QVERIFY(GrabaSoporteNorma19(fichero, QString(), presentador(), r, 2, s));
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(LectorNorma19(f.readAll()).campo(2, 29, 68),
        QByteArray("IB\xC1\xD1" "EZ \x80 \x8C ?UKASZ ?").leftJustified(40, ' '));
}

// Two receipts of 0,005 would give 0 in each record and 1 in the totals: refused.
void TstSoporteSano::decimalesDeMas()
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath("RB.CSB");
    ResumenNorma19 s;
    LimpiaErr();
    QVERIFY(!GrabaSoporteNorma19(fichero, QString(), presentador(),
        { recibo("001", "005", "0,005"), recibo("001", "006", "0,005") }, 2, s));
    QCOMPARE(Err().descripcion,
        QString("Importe con más decimales que la moneda: 0,0050 (Finca 001 Propietario 005)"));
    QVERIFY(!QFile::exists(fichero));
    // Without decimals in the currency, cents are refused too.
    QVERIFY(!GrabaSoporteNorma19(fichero, QString(), presentador(), { recibo("001", "005", "3,50") }, 0, s));
    QVERIFY(GrabaSoporteNorma19(fichero, QString(), presentador(), { recibo("001", "005", "3") }, 0, s));
}

// The 58 and 59 totals are the sums of the amounts of the 56 records.
void TstSoporteSano::totalesDeSusRecibos()
{
    QList<ReciboNorma19> r;
    for (int i = 1; i <= 7; ++i)
        r << recibo(i <= 3 ? "001" : "002", QString::number(i).rightJustified(3, '0'), "0,01");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ResumenNorma19 s;
    QVERIFY(EscribeNorma19(b, nullptr, presentador(), r, 2, s));
    const LectorNorma19 l(b.data());
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(CompruebaNorma19(b.data()), QString());
    QCOMPARE(l.campo(5, 89, 98), QByteArray("0000000003"));
    QCOMPARE(l.campo(l.registros.size() - 1, 89, 98), QByteArray("0000000007"));
    QCOMPARE(s.totalUnidades, qint64(7));
}

void TstSoporteSano::estructura_data()
{
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("fallo");
    const QByteArray sano = ficheroSano();
    const int L = LargoRegistroNorma19;
    QTest::newRow("sound") << sano << "";
    QByteArray lf = sano;
    lf[2 * L + 40] = '\n'; // a lone line feed inside the first 56
    QTest::newRow("lone LF") << lf << "Registro 3: salto de línea en la posición 41";
    QByteArray corto = sano;
    corto.remove(2 * L + 100, 10);
    QTest::newRow("short record") << corto << "El largo del fichero no es múltiplo de 164";
    QByteArray sinCrLf = sano;
    sinCrLf[3 * L + 162] = ' ';
    QTest::newRow("no CR LF") << sinCrLf << "Registro 4: no acaba en CR LF";
    QByteArray suma = sano;
    suma[4 * L + 97] = '9'; // the first 58's total
    QTest::newRow("58 total") << suma << "Registro 5: el total no es la suma de sus recibos";
    QByteArray cuenta = sano;
    cuenta[8 * L + 113] = '9'; // the 59's receipts
    QTest::newRow("59 count") << cuenta
                              << "Registro 9: el número de domiciliaciones no es el de los registros 56";
    QByteArray orden = sano.left(L) + sano.mid(2 * L, L) + sano.mid(L, L) + sano.mid(3 * L);
    QTest::newRow("56 before 53") << orden << "Registro 2: se esperaba un registro 53";
    QTest::newRow("no 59") << sano.left(8 * L)
                           << "El fichero no empieza por un registro 51 o no acaba en un 59";
}

void TstSoporteSano::estructura()
{
    QFETCH(QByteArray, datos);
    QFETCH(QString, fallo);
    QCOMPARE(CompruebaNorma19(datos), fallo);
}

// 10,000 ordering parties do not fit the 59's four digits: refused as it is built.
void TstSoporteSano::numeroQueNoCabe()
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath("RB.CSB");
    QList<ReciboNorma19> r;
    for (int i = 0; i < 10000; ++i)
        r << recibo(QString::number(i).rightJustified(5, '0'), "001", "1");
    ResumenNorma19 s;
    QVERIFY(!GrabaSoporteNorma19(fichero, QString(), presentador(), r, 2, s));
    QCOMPARE(Err().descripcion, QString("Registro 30002: un número no cabe en su campo"));
    QVERIFY(!QFile::exists(fichero));
}

void TstSoporteSano::discoQueNoGuarda_data()
{
    QTest::addColumn<bool>("enLaCopia");
    QTest::newRow("file") << false;
    QTest::newRow("copy") << true;
}

// A disk that takes the bytes and keeps none of them: refused, neither file left.
void TstSoporteSano::discoQueNoGuarda()
{
    QFETCH(bool, enLaCopia);
    QTemporaryDir dir;
    const QString fichero = dir.filePath("RB.CSB");
    const QString copia = dir.filePath("COPIA.CSB");
    const QString perdido = enLaCopia ? copia : fichero;
    QVERIFY(QFile::link("/dev/null", perdido));
    ResumenNorma19 s;
    LimpiaErr();
    QVERIFY(!GrabaSoporteNorma19(fichero, copia, presentador(), { recibo("001", "005", "10,50") }, 2, s));
    QCOMPARE(Err().descripcion,
        "El soporte " + perdido + " no es válido: tiene 0 bytes de "
            + QString::number(5 * LargoRegistroNorma19) + " grabados");
    QVERIFY(!QFileInfo(fichero).exists() && !QFileInfo(fichero).isSymLink());
    QVERIFY(!QFileInfo(copia).exists() && !QFileInfo(copia).isSymLink());
    QVERIFY(QFileInfo("/dev/null").exists());
}

// The holder "LINEA1\r\nLINEA2": its row is marked and named; a grid that still offers
// it is refused before the file, nothing posted and no file left.
void TstSoporteSano::titularConSaltoDeLinea()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPagador("001", "006", "LINEA1\r\nLINEA2"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "006", "0,75"), "001", "006"));
    QList<FilaRemesa> f;
    DatosRemesa d = DatosDePrueba();
    QVERIFY(BuscaRecibosPreparados(d.feDoc, f, d.preparados));
    QCOMPARE(f.size(), 3);
    QCOMPARE(f[2][ColCdPro], QString("006"));
    QCOMPARE(f[2][ColTipo], QString("X"));
    QCOMPARE(f[2][ColMarca], QString());
    QCOMPARE(f[2][ColError], QString("Titular de Cuenta con Caracteres no Válidos "));
    // The row forced back into the run, as a grid read before the change would hold it.
    f[2][ColTipo] = "P";
    f[2][ColError].clear();
    f[2][ColMarca] = kCarita;
    const QStringList antes = Bases();
    e.cajas().aceptaAvisos();
    QCOMPARE(EjecutaRemesa(d, f), FinRemesa::Fallida);
    QVERIFY2(e.cajas().textos().join('\n').contains("Finca 001 Propietario 006: Titular de Cuenta con "
                                                    "caracteres de control o no admitidos en el soporte"),
        qPrintable(e.cajas().textos().join('\n')));
    QCOMPARE(Bases(), antes);
    QCOMPARE(Ficheros(QFileInfo(RutaSoporte()).path()), QStringList());
    QCOMPARE(Ficheros(e.ruta("disquete")), QStringList());
    // The other receipt alone goes out, and its file passes the check.
    e.cajas().limpia();
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    QCOMPARE(CompruebaNorma19(LeeFichero(RutaSoporte())), QString());
    QCOMPARE(LectorNorma19(LeeFichero(RutaSoporte())).registros.size(), 5);
}

// A holder "ŁUKASZ NOWAK": a letter the code page lacks leaves the receipt without
// error, and the file carries it as "?".
void TstSoporteSano::titularFueraDelCodigo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", QString::fromUtf8("ŁUKASZ NOWAK")));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    QList<FilaRemesa> f;
    DatosRemesa d = DatosDePrueba();
    QVERIFY(BuscaRecibosPreparados(d.feDoc, f, d.preparados));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[1][ColTipo], QString("P"));
    QCOMPARE(f[1][ColError], QString());
    QCOMPARE(Remesa(e, d), FinRemesa::Hecha);
    const LectorNorma19 l(LeeFichero(RutaSoporte()));
    QCOMPARE(CompruebaNorma19(LeeFichero(RutaSoporte())), QString());
    QCOMPARE(l.campo(2, 29, 68), QByteArray("?UKASZ NOWAK").leftJustified(40, ' '));
}

// Property 015 in section 003: its bank account is 5722003 for the remittance and for
// every reader of its balance.
void TstSoporteSano::bancoPorSeccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("015", "001", "003"));
    QVERIFY(AltaCuentaFinca(Mayores().MayorBancoFinca + "015", "BANCO DEL CODIGO"));
    QVERIFY(AltaPagador("015", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("015", "005", "12,30"), "015", "005"));
    QCOMPARE(CuentaBancoFinca("015"), std::optional<QString>("5722003"));
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    QCOMPARE(CompruebaNorma19(LeeFichero(RutaSoporte())), QString());
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "CdSe" }, "CdAs = 'RM' AND DoH = 'D'"),
        QStringList { "5722003|003" });
    // Without a section the account is the one the returns post on.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET SeConFin = NULL WHERE CdFin = '015'"));
    QCOMPARE(CuentaBancoFinca("015"), std::optional<QString>("5722XXX"));
    QCOMPARE(CuentaBancoFinca("099"), std::optional<QString>("5722XXX"));
}

namespace
{

// Enter on every box: the default button's answer; gives up after `limite` boxes.
class SoloIntro : public Responder
{
public:
    explicit SoloIntro(int limite)
        : m_limite(limite)
        , m_anterior(PonResponder(this))
    {
    }
    ~SoloIntro() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        ++cajas;
        const int botones = caja.estilo & 7;
        if (botones != vbYesNo)
            return vbOK;
        preguntas << caja.texto;
        if (cajas == siTras)
            return vbYes;
        if (cajas > m_limite)
            throw CajaSinRespuesta("Enter never ends the boxes");
        return caja.estilo & vbDefaultButton2 ? vbNo : vbYes;
    }
    QString pide(const Entrada&) override { return {}; }
    int cajas = 0;
    // The box answered Yes, whatever its default (0 none).
    int siTras = 0;
    QStringList preguntas;

private:
    int m_limite;
    Responder* m_anterior;
};

} // namespace

// The summary read with Enter alone: the question answers No by default, so the
// summary comes again with the question; Yes ends it.
void TstSoporteSano::resumenTerminaConIntro()
{
    ResumenNorma19 r;
    r.ordenantes = 1;
    r.recibos = 2;
    r.registros = 6;
    r.totalUnidades = 200;
    SoloIntro intro(14);
    intro.siTras = 14;
    bool terminado = false;
    try {
        MuestraResumenNorma19(r, 2);
        terminado = true;
    } catch (const CajaSinRespuesta&) {
    }
    QVERIFY(terminado);
    QCOMPARE(intro.cajas, 14);
    QCOMPARE(intro.preguntas, QStringList(2, SaltosDeLinea(6) + "¿Lo recuerda?" + SaltosDeLinea(5)));
}

QTEST_MAIN(TstSoporteSano)
#include "tst_soportesano.moc"
