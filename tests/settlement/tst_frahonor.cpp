/*
 * Tests the fee invoicing at three levels: the calculation helpers alone, the search and the run
 * called directly, and the path through frmFraHonor or the main menu. BuscaFincasAFacturar fills a
 * selection and asks whether to go on; ConfeccionaFacturasHonorarios then writes headers, entries,
 * counters and sums from that list. What another workstation does is simulated between the two
 * calls or while a question is open. Answers to boxes are queued in the script of EntornoPrueba
 * before the call that asks. Tests of a refused run take a snapshot of the tables first and
 * compare it afterwards, so that partial writes show.
 */
#include "CajasEnTransaccion.h"
#include "CuentaReloj.h"
#include "MuestraActiva.h"
#include "OcupadaQueSuelta.h"
#include "PruebaFraHonor.h"
#include "accounting/AjustesKum.h"
#include "core/FunFechas.h"
#include "core/TrabajoSemaforo.h"
#include "properties/RevisionLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmFraHonor.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <utility>

using namespace velmor;
using namespace velmor::prueba;

// A slot ending in _data supplies the rows of the slot with the same name. FilasMotor() serves the
// tests that vary just the engine; basePorPeriodo and duplicadaCanceladaNoSeBorra cross the engine
// with another column and write their rows out. The three slots without rows run once, on SQLite.
class TstFraHonor : public QObject
{
    Q_OBJECT
private slots:
    void vencimientoIva_data();
    void vencimientoIva();
    void ivaFactura_data();
    void ivaFactura();
    void asientoPermitido_data();
    void asientoPermitido();
    void basePorPeriodo_data();
    void basePorPeriodo();
    void asientoDeCincoLineas_data() { FilasMotor(); }
    void asientoDeCincoLineas();
    void faltaCuentaNoDejaNada_data() { FilasMotor(); }
    void faltaCuentaNoDejaNada();
    void datoFiscalLargo_data() { FilasMotor(); }
    void datoFiscalLargo();
    void escrituraFallidaNoDejaNada_data() { FilasMotor(); }
    void escrituraFallidaNoDejaNada();
    void contadorSinNumeroNoDejaNada_data() { FilasMotor(); }
    void contadorSinNumeroNoDejaNada();
    void duplicadaBorraCicloAnterior_data() { FilasMotor(); }
    void duplicadaBorraCicloAnterior();
    void duplicadaNoAbandona_data() { FilasMotor(); }
    void duplicadaNoAbandona();
    void duplicadaNoGuardaPropuestas_data() { FilasMotor(); }
    void duplicadaNoGuardaPropuestas();
    void duplicadaDesaparecida_data() { FilasMotor(); }
    void duplicadaDesaparecida();
    void duplicadaCanceladaNoSeBorra_data();
    void duplicadaCanceladaNoSeBorra();
    void comprobacionesVentana_data() { FilasMotor(); }
    void comprobacionesVentana();
    void seccionEnLineaDeAyuda_data();
    void seccionEnLineaDeAyuda();
    void cuentaSinNombre_data();
    void cuentaSinNombre();
    void teclasDeLaVentana();
    void teclasDeLaCuenta_data();
    void teclasDeLaCuenta();
    void continuarEnLaVentana_data() { FilasMotor(); }
    void continuarEnLaVentana();
    void fechaPropuestaConAtajo();
    void ivaSobreCien_data() { FilasMotor(); }
    void ivaSobreCien();
    void ivaConTresDecimales_data() { FilasMotor(); }
    void ivaConTresDecimales();
    void ivaImposibleNoFactura_data() { FilasMotor(); }
    void ivaImposibleNoFactura();
    void selecionAnticuada_data() { FilasMotor(); }
    void revisionCambiadaEnOtroPuesto_data() { FilasMotor(); }
    void revisionCambiadaEnOtroPuesto();
    void selecionAnticuada();
    void canceladaNoSigue();
    void fechaPropuesta_data();
    void fechaPropuesta();
    void propuestasDeLaEmpresa_data() { FilasMotor(); }
    void propuestasDeLaEmpresa();
    void delMenuAlAsiento_data() { FilasMotor(); }
    void delMenuAlAsiento();
};

namespace
{

// A month end, as the window demands. Expected texts such as 31/01/2024 and the VAT due date
// 20/04/2024 follow from it, so changing it means changing them too.
const QDate kFecha(2024, 1, 31);

ParametrosFraHonor parametros(const QString& periodo = "M")
{
    // The rate of 16 makes the expected amounts easy to follow: a fee of 100 gives 16 of VAT and a
    // total of 116.
    return ParametrosFraHonorPrueba(kFecha, periodo, "16");
}

// The selection and the run, the count question answered Yes.
FinFraHonor factura(EntornoPrueba& e, const ParametrosFraHonor& p, int esperadas)
{
    // A refused search or an unexpected number of properties also comes back as SinSemaforo.
    // Callers expect Hecha or Fallida, so both cases fail their comparison.
    QList<FincaAFacturar> sel;
    e.cajas().si();
    if (!BuscaFincasAFacturar(p, sel))
        return FinFraHonor::SinSemaforo;
    if (sel.size() != esperadas)
        return FinFraHonor::SinSemaforo;
    return ConfeccionaFacturasHonorarios(p, sel);
}

// The order here is the order of the values between bars in the expected rows. Amounts are read as
// an expression times 1.0, and the expected texts give them with four decimals.
const QStringList kCampos { "NdAs", "OrdAsto", "CdCt", "DoH", "Pts * 1.0", "Vto", "TipVto", "TipoMvto", "QueImpto",
    "Tpc1 * 1.0", "CdSe", "CdCo", "CdDo", "NewDoc", "Base * 1.0", "SuRefer", "CdAs", "TxCo", "CSiCan", "EfCan" };

// Answers from the script; at the duplicate question, what another workstation does
// meanwhile runs first.
class DuplicadaEntretanto : public Responder
{
public:
    // Members are initialised in the order of their declaration, so PonResponder(this) comes last,
    // when the script and the action are ready to serve a box. It hands back the responder it
    // replaces, which is kept for the destructor.
    DuplicadaEntretanto(RespuestaGuion& guion, std::function<void()> entretanto)
        : m_guion(guion)
        , m_entretanto(std::move(entretanto))
        , m_anterior(PonResponder(this))
    {
    }
    // Puts the earlier responder back, so the object has to live just as long as the run it
    // watches; the tests give it a block of its own.
    ~DuplicadaEntretanto() override { PonResponder(m_anterior); }
    // Not copyable: a second object would restore the earlier responder while the first is still
    // in use.
    DuplicadaEntretanto(const DuplicadaEntretanto&) = delete;
    DuplicadaEntretanto& operator=(const DuplicadaEntretanto&) = delete;
    int muestra(const Caja& caja) override
    {
        // The action is taken out of the member before it is called, so it runs a single time even
        // if the title comes up again. It finishes before the script's answer is returned, which
        // puts the change between question and answer.
        if (caja.titulo == "Factura con Nº DUPLICADO" && m_entretanto)
            std::exchange(m_entretanto, {})();
        return m_guion.muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_guion.pide(entrada); }

private:
    // A reference, so the script has to outlive this object; in the tests it belongs to the
    // EntornoPrueba declared earlier.
    RespuestaGuion& m_guion;
    std::function<void()> m_entretanto;
    Responder* m_anterior;
};

QStringList todo()
{
    // Counters and semaphore are included on purpose: after a refused run no invoice or entry
    // number may be used up and the semaphore must be back as it was.
    return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Movtos", "SubCta24", "ContarDalVex", "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "DtsGrals" });
}

// Properties 001 and 002 billable monthly, 002 with a settlement header of the day
// under this invoice number.
bool dosFincasConCabecera(const QString& ndFra)
{
    // An empty ndFra gives a header without an invoice number, as duplicadaDesaparecida uses it.
    // The date is kFecha, so a run on that date meets this header as a duplicate for 002.
    const Base liq = Estado().DaoBaseLiqDeFin;
    return AltaFincaFacturable("001", "M", 100.0) && AltaFincaFacturable("002", "M", 100.0)
        && Ejecuta(liq, "INSERT INTO " + liq.tabla("DtsGrals") + " (CdFin, TipoLiq, FeLiq, NdFra) VALUES (?, ?, ?, ?)",
            { "002", "O", kFecha, ndFra });
}

// The same with the header's invoice IR000001 and its fee line, still pending on the
// property's own account.
bool dosFincasConFacturaPendiente()
{
    // The line debits 4202002 with 116, the fee of 100 plus 16 %, and is marked 'P'. Its document
    // IR000001 and reference 002 tie it to the header just inserted.
    const Base d = DalVex();
    return dosFincasConCabecera("IR000001")
        && Ejecuta(d, "INSERT INTO " + d.tabla("Movtos")
                + " (CdCt, CdCo, DoH, Pts, CdDo, SuRefer, Chafe, CSiCan) VALUES ('4202002', 'HO', 'D', 116, 'IR000001', '002', ?, 'P')",
            { kFecha });
}

} // namespace

void TstFraHonor::vencimientoIva_data()
{
    // The VAT falls due by quarter. The first three are due on the 20th of the month after the
    // quarter, so 31/03/2009 gives 20/04/2009.
    QTest::addColumn<QDate>("factura");
    QTest::addColumn<QDate>("vence");
    QTest::newRow("marzo") << QDate(2009, 3, 31) << QDate(2009, 4, 20);
    QTest::newRow("junio") << QDate(2009, 6, 30) << QDate(2009, 7, 20);
    QTest::newRow("septiembre") << QDate(2009, 9, 30) << QDate(2009, 10, 20);
    // October belongs to the last quarter, so its VAT waits until January instead of the next
    // month, and falls due on the 30th instead of the 20th.
    QTest::newRow("octubre") << QDate(2009, 10, 31) << QDate(2010, 1, 30);
    QTest::newRow("diciembre") << QDate(2009, 12, 31) << QDate(2010, 1, 30);
}

void TstFraHonor::vencimientoIva()
{
    QFETCH(QDate, factura);
    QFETCH(QDate, vence);
    QCOMPARE(VencimientoIva(factura), vence);
}

void TstFraHonor::ivaFactura_data()
{
    // Amounts travel as text and become Importe values in the test, so neither the base nor the
    // expected VAT passes through a double; the rate does.
    QTest::addColumn<QString>("base");
    QTest::addColumn<double>("tpc");
    QTest::addColumn<QString>("iva");
    QTest::newRow("21,0105") << "100.05" << 21.0 << "21.01";
    // 10.50 at 21 % is 2.205, exactly halfway between two cents. It goes up to 2.21, where
    // rounding to the even cent would give 2.20.
    QTest::newRow("2,205 se aleja del cero") << "10.50" << 21.0 << "2.21";
    QTest::newRow("16 %") << "100" << 16.0 << "16";
    // 33.30 at 7.5 % is 2.4975, which rounds to 2.50.
    QTest::newRow("7,5 %") << "33.30" << 7.5 << "2.50";
    // The mirror of the positive half: -2.205 becomes -2.21, so a negative invoice cancels a
    // positive one of the same base to the cent.
    QTest::newRow("negativa") << "-10.50" << 21.0 << "-2.21";
    // 1000 at 7.555 % is 75.55. A rate cut to two decimals beforehand would give 75.50 or 75.60.
    QTest::newRow("7,555 %") << "1000" << 7.555 << "75.55";
}

void TstFraHonor::ivaFactura()
{
    QFETCH(QString, base);
    QFETCH(double, tpc);
    QFETCH(QString, iva);
    ReiniciaConstantes();
    // The number of decimals comes from the global constants. They are reset first and then set to
    // 2, so the result doesn't depend on what an earlier test left there.
    Constantes().NdDeciMonedaBase = 2;
    QCOMPARE(IvaFactura(*Importe::deTexto(base), tpc), *Importe::deTexto(iva));
}

void TstFraHonor::asientoPermitido_data()
{
    // The list is one text with a comma before, between and after its codes.
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("permitido");
    QTest::newRow("IR") << ",IR,IR," << "IR" << true;
    // A plain search in the text: a part of a code, or of two, passes.
    QTest::newRow("I de IR") << ",IR,IR," << "I" << true;
    QTest::newRow("R de IR") << ",IR,IR," << "R" << true;
    QTest::newRow("dos seguidos") << ",IR,LQ," << "R,L" << true;
    QTest::newRow("segundo") << ",IR,LQ," << "LQ" << true;
    QTest::newRow("ausente") << ",IR,IR," << "LQ" << false;
    // The search is case-sensitive, so a code has to arrive in capitals to pass.
    QTest::newRow("minusculas") << ",IR,IR," << "ir" << false;
    // An empty text occurs in any string, so a plain search would let it through; the empty code
    // has to be refused separately.
    QTest::newRow("vacio") << ",IR,IR," << "" << false;
}

void TstFraHonor::asientoPermitido()
{
    QFETCH(QString, lista);
    QFETCH(QString, codigo);
    QFETCH(bool, permitido);
    QCOMPARE(AsientoPermitido(lista, codigo), permitido);
}

void TstFraHonor::basePorPeriodo_data()
{
    // The monthly fee of 120 is multiplied by the months of the period: 3 for T gives 360, 6 for S
    // gives 720 and 12 for A gives 1440.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QString>("base");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::newRow(QByteArray(nombre).append(" T")) << int(m) << "T" << "360.0000";
        QTest::newRow(QByteArray(nombre).append(" S")) << int(m) << "S" << "720.0000";
        QTest::newRow(QByteArray(nombre).append(" A")) << int(m) << "A" << "1440.0000";
    }
}

void TstFraHonor::basePorPeriodo()
{
    VELMOR_MOTOR();
    QFETCH(QString, periodo);
    QFETCH(QString, base);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", periodo, 120.0));
    QVERIFY(AltaFincaFacturable("002", "M", 120.0)); // another period: not taken
    e.cajas().aceptaAvisos();
    // The expected count of 1 already proves that the monthly property 002 was left out of the
    // selection.
    QCOMPARE(factura(e, parametros(periodo), 1), FinFraHonor::Hecha);
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "CdFin", "PtsBase * 1.0" }), QStringList { "001|" + base });
    QCOMPARE(Filas(DalVex(), "Movtos", { "Pts * 1.0" }, "OrdAsto = 3"), QStringList { base });
}

void TstFraHonor::asientoDeCincoLineas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    // Counted, but no fee: no number, no header, its phase kept.
    QVERIFY(AltaFincaFacturable("002", "M", 0.0));
    // Never invoiced, with the zero date the property window stores: taken.
    QVERIFY(AltaFincaFacturable("003", "M", 50.0, true, QDate(1899, 12, 30)));
    // Already invoiced on the date, or without any date: not taken.
    QVERIFY(AltaFincaFacturable("004", "M", 50.0, true, kFecha));
    // A typed null date, so the column is stored as NULL. It differs from the zero date of 003:
    // that one counts as never invoiced, and NULL keeps the property out.
    QVERIFY(AltaFincaFacturable("005", "M", 50.0, true, QVariant(QMetaType::fromType<QDate>())));
    // Both counters are read before the run, and the expected numbers are built from them, so the
    // test doesn't depend on the values the preparation sets.
    const qint32 ir = Filas(DalVex(), "ContarDalVex", { "CntActu" }, "CdCnt = 'IR'").value(0).toInt();
    const qint32 as = Filas(DalVex(), "ContarDalVex", { "CntActu" }, "CdCnt = 'AS'").value(0).toInt();
    // The administrator without street: the directory's look-ups answer why, and that is no address.
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("DatNif") + " SET DN_Direc = NULL WHERE DN_Nif = 'S0000001H'"));

    QList<FincaAFacturar> sel;
    e.cajas().si();
    QString normas;
    // Starts at -1, which no balanced hourglass gives, so a question that never appeared can't be
    // mistaken for a level of 0.
    int relojAlPreguntar = -1;
    e.cajas().alMostrar = [&](const Caja&) { relojAlPreguntar = CuentaReloj::niveles(); };
    {
        // The counter reads the hint text at the moment of a change. "+ " is the hourglass going
        // up with no text yet, and "- Encontradas <3> Fincas." is its coming down after the count
        // was written.
        const CuentaReloj reloj([&] { return normas; });
        QVERIFY(BuscaFincasAFacturar(parametros(), sel, [&](const QString& t) { normas = t; }));
        // The hourglass before "Busca las Fincas Solicitadas." until the count is written;
        // the question with the normal pointer.
        QCOMPARE(CuentaReloj::llamadas().mid(0, 2), (QStringList { "+ ", "- Encontradas <3> Fincas." }));
        QCOMPARE(relojAlPreguntar, 0);
        QCOMPARE(CuentaReloj::niveles(), 0);
    }
    // The hook is removed so that the boxes of the run below don't overwrite the level measured at
    // the question.
    e.cajas().alMostrar = {};
    QCOMPARE(normas, QString("Encontradas <3> Fincas."));
    // Three are counted although two will be invoiced: 002 meets the date and period conditions,
    // and its zero fee is found out later, in the run.
    QCOMPARE(e.cajas().textos(), QStringList { "¿Confecciona 3 Facturas de Honorarios?" });
    // The second button, No, is the default, so pressing Enter without reading doesn't start the
    // invoicing.
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    ParametrosFraHonor p = parametros();
    // Written with a decimal comma, as a user types it. The header must hold the number 16, while
    // the stored proposal keeps the text "16,00".
    p.tpcIva = "16,00";
    QCOMPARE(ConfeccionaFacturasHonorarios(p, sel), FinFraHonor::Hecha);
    QCOMPARE(e.cajas().textos(), QStringList { "No se han Detectado Errores al confeccionar las Facturas" });

    // An invoice number is the series and six digits filled with zeros: a counter at 0 gives
    // IR000001. Property 003 takes the next number after 001, as 002 uses none.
    const QString f1 = QString("IR%1").arg(ir + 1, 6, 10, QChar('0'));
    const QString f3 = QString("IR%1").arg(ir + 2, 6, 10, QChar('0'));
    // The list holds two headers and no row for 002. The last field, NdLiq, is empty in both.
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals",
                 { "CdFin", "TipoLiq", "NdFra", "NdVvdas", "PtsBase * 1.0", "TpcIva * 1.0", "KUM_Nif", "KUM_TxNif", "Finca_Nif",
                     "Finca_TxNif", "NdLiq" }),
        (QStringList { "001|O|" + f1 + "|4|100.0000|16.0000|S0000001H|ADMINISTRADOR SL|H12345678|COMUNIDAD|",
            "003|O|" + f3 + "|4|50.0000|16.0000|S0000001H|ADMINISTRADOR SL|H12345678|COMUNIDAD|" }));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals",
                 { "CdFin", "KUM_Direc", "KUM_TxMuni", "KUM_TxProvi", "Finca_Direc", "Finca_TxMuni", "Finca_TxProvi" },
                 "CdFin = '001'"),
        // What the directory lacks is stored as its look-up answers it.
        QStringList { "001|DimeDirNif: Nombre DirNif con Valor Nulo|DimePobNif: DatNif sin TxMuni o Nulo|VALENCIA|"
                      "CL MAYOR 1|DimePobNif: DatNif sin TxMuni o Nulo|DimeProviNif: DatNif con CdProvi Nulo" });
    // Entry numbers come from the counter AS, apart from the invoice numbers of IR.
    const QString n1 = QString::number(as + 1);
    QCOMPARE(Filas(DalVex(), "Movtos", kCampos, "SuRefer = '001'"),
        (QStringList {
            n1 + "|1|4300001|D|116.0000|31/01/2024|L|T||0.0000|000||" + f1 + "|" + f1
                + "|100.0000|001|IR|HONORARIOS|P|30/12/1899",
            n1 + "|2|4770001|H|16.0000|20/04/2024|HP|I|IVAREP|16.0000|000||" + f1 + "|" + f1
                + "|100.0000|001|IR|HONORARIOS|P|30/12/1899",
            n1 + "|3|7050001|H|100.0000|<null>||M||0.0000|000||" + f1 + "|" + f1
                + "|100.0000|001|IR|HONORARIOS|P|30/12/1899",
            n1 + "|4|4202001|D|116.0000|31/01/2024|L|M||0.0000|001|HO|" + f1 + "|" + f1
                + "|100.0000|001|IR|HONORARIOS|P|30/12/1899",
            n1 + "|5|4102001|H|116.0000|31/01/2024|L|M||0.0000|001||" + f1 + "|" + f1
                + "|100.0000|001|IR|HONORARIOS|P|30/12/1899" }));
    // The rest of every line: empty texts, zero rate and cancel number, the rest without a value.
    QCOMPARE(Filas(DalVex(), "Movtos",
                 { "Chafe", "EfDo", "Dstn", "Tpc2 * 1.0", "CdPais", "Nif", "CdTer", "TxTer", "IdentInmov", "TipoDoc",
                     "EstaHecho", "NdCancel", "CdDoRbo", "CdCobra", "CtrlFrasTer" },
                 "SuRefer = '001'"),
        QStringList(5, "31/01/2024|31/01/2024||0.0000||||||||0|<null>|<null>|<null>"));
    // Property 003 gets the entry number right after that of 001, so the property without a fee
    // leaves no gap in the entries.
    QCOMPARE(Filas(DalVex(), "Movtos", { "NdAs", "OrdAsto" }, "SuRefer = '003'"),
        (QStringList { QString::number(as + 2) + "|1", QString::number(as + 2) + "|2",
            QString::number(as + 2) + "|3", QString::number(as + 2) + "|4", QString::number(as + 2) + "|5" }));
    QCOMPARE(Filas(DalVex(), "SubCta24", { "CdCt", "COALESCE(DebFis01, 0) * 1.0", "COALESCE(HabFis01, 0) * 1.0" }, "CdCt IN ('4300001', '4102001')"),
        (QStringList { "4102001|0.0000|116.0000", "4300001|116.0000|0.0000" }));
    // Phase and date change together and just for 001 and 003. Property 002 was counted but keeps
    // both, so it remains available for a later run.
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "FaseLiq", "FeFraHono" }),
        (QStringList { "001|FRAHONOR|31/01/2024", "002|CONTALIQ|31/12/2023", "003|FRAHONOR|31/01/2024",
            "004|CONTALIQ|31/01/2024", "005|CONTALIQ|<null>" }));
    // The semaphore row has to read 'V' once the run is over, or the next run would find it taken.
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
    QCOMPARE(VlrIniTpcIva("G"), QString("16,00"));
}

void TstFraHonor::faltaCuentaNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 100.0));
    // The last argument is false, which leaves 003 without the administrator's account. 001 and
    // 002 are complete, so the test shows that one bad property holds back the good ones too.
    QVERIFY(AltaFincaFacturable("003", "M", 100.0, false));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    ParametrosFraHonor p = parametros();
    p.cdSe = "000";
    p.tpcIva = "21";
    QCOMPARE(factura(e, p, 3), FinFraHonor::Fallida);
    // The message names the property at fault, so the user knows which one to complete before
    // trying again.
    QCOMPARE(e.cajas().textos().last(), QString("Desaparecida Cuenta Administrador Finca 003"));
    QVERIFY(!e.cajas().textos().contains("No se han Detectado Errores al confeccionar las Facturas"));
    // Equal snapshots mean that no header, line, sum, phase or counter number of 001 and 002
    // remains.
    QCOMPARE(todo(), antes);
    // The settings stay stored whatever the outcome.
    QCOMPARE(VlrIniTpcIva("G"), QString("21"));
}

// The administrator's town line (postal code and a town of full length) longer than
// its header field: the run is refused naming the tax data to shorten, and once they
// are shortened it goes through.
void TstFraHonor::datoFiscalLargo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    const Base& v = Estado().ConexionVelmor;
    // The town is a parameter, so the same statement first sets the name that is too long and
    // later the shortened one.
    const QString nif = "UPDATE " + v.tabla("DatNif") + " SET DN_CdMuni = '12130', DN_TxMuni = ? WHERE DN_Nif = 'S0000001H'";
    // The town has 50 characters, and the postal code with its space adds 6. The header would need
    // 56 where KUM_TxMuni takes 50, although the town on its own would fit.
    QVERIFY(Ejecuta(v, nif, { "SANT JOAN DE MORO I LA VILANOVA DE LA BARONIA ALTA" }));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    ParametrosFraHonor p = parametros();
    p.cdSe = "000";
    p.tpcIva = "21";
    QCOMPARE(factura(e, p, 1), FinFraHonor::Fallida);
    QCOMPARE(e.cajas().textos().last(),
        QString("«12130 SANT JOAN DE MORO I LA VILANOVA DE LA BARONIA ALTA», de los Datos Fiscales de ES S0000001H, "
                "tiene 56 caracteres y KUM_TxMuni solo admite 50: acórtelo en el Mantenimiento del Fichero de Datos "
                "Fiscales"));
    QCOMPARE(todo(), antes);

    // Now 44 characters plus 6 make exactly 50, the longest line that is accepted, which checks
    // the limit from the other side.
    QVERIFY(Ejecuta(v, nif, { "SANT JOAN DE MORO I LA VILANOVA DE LA BARONI" }));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(factura(e, p, 1), FinFraHonor::Hecha);
    // The line is stored whole up to its last letter, with nothing cut off.
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "KUM_TxMuni" }),
        QStringList { "12130 SANT JOAN DE MORO I LA VILANOVA DE LA BARONI" });
}

// The last line of the second entry cannot be written: the whole run goes.
void TstFraHonor::escrituraFallidaNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 100.0));
    // 4102002 is the account of the fifth line for property 002. By the time its insertion fails,
    // the entry of 001 and the other lines of 002 have been written, so there is as much as
    // possible to undo.
    QVERIFY(FallaInsercion(DalVex(), "Movtos", "CdCt", "4102002"));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(factura(e, parametros(), 2), FinFraHonor::Fallida);
    // A failure of the database itself comes in the box with the error description, unlike the
    // refusals that the run words itself.
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
    QVERIFY(!e.cajas().textos().contains("No se han Detectado Errores al confeccionar las Facturas"));
    QCOMPARE(todo(), antes);
}

void TstFraHonor::contadorSinNumeroNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 100.0));
    // The invoice counter has no number left for the second invoice.
    const Base d = DalVex();
    // From 999998 the first invoice takes 999999, the last number of six digits, and the second
    // finds none left.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999998 WHERE CdCnt = 'IR'"));
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(factura(e, parametros(), 2), FinFraHonor::Fallida);
    QVERIFY(e.cajas().textos().contains("El contador IR ha llegado al Nº 999999,\r\ny no le quedan números de 6 cifras."));
    QVERIFY(!e.cajas().textos().contains("No se han Detectado Errores al confeccionar las Facturas"));
    // The counter must be back at 999998: the number taken by the first invoice is given back
    // together with its entry.
    QCOMPARE(todo(), antes);

    // The entry counter past six digits: an entry number is a whole number, it goes on.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 0 WHERE CdCnt = 'IR'"));
    // The next entries are 1000000 and 1000001. The limit of six digits belongs to the invoice
    // number, which is a text of fixed width.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'AS'"));
    // Clearing the script matters here: the messages checked below have to come from the second
    // run and not from the first.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(factura(e, parametros(), 2), FinFraHonor::Hecha);
    QVERIFY(e.cajas().textos().contains("No se han Detectado Errores al confeccionar las Facturas"));
    // The grouping is passed in the place of the condition, so a condition that holds for any row,
    // 1 = 1, has to go in front of it.
    QCOMPARE(Filas(d, "Movtos", { "NdAs", "COUNT(*)" }, "1 = 1 GROUP BY NdAs"),
        (QStringList { "1000000|5", "1000001|5" }));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" }), (QStringList { "IR000001", "IR000002" }));
}

void TstFraHonor::duplicadaBorraCicloAnterior()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    e.cajas().aceptaAvisos();
    QCOMPARE(factura(e, parametros(), 1), FinFraHonor::Hecha);
    // The sums after the first run are the reference: deleting the old entry and posting the new
    // one must bring them back to the same values.
    const QStringList sumas = Filas(DalVex(), "SubCta24", { "CdCt", "COALESCE(DebFis01, 0) * 1.0", "COALESCE(HabFis01, 0) * 1.0" });
    // The local variable hides the helper factura from here on; the second run therefore calls the
    // search and the run directly.
    const QStringList factura = Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" });
    QCOMPARE(factura.size(), 1);
    // The property is brought back as if its cycle had not run.
    const Base k = Kum();
    // Putting back phase and date makes the search pick the property again, while its header and
    // entry are still there. That is the situation in which the duplicate question comes up.
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET FaseLiq = 'CONTALIQ', FeFraHono = ?",
        { QDate(2023, 12, 31) }));
    e.cajas().limpia();
    // The first Yes answers the count question and the second the duplicate question.
    e.cajas().si().si();
    QList<FincaAFacturar> sel;
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    {
        // Every box once no transaction holds the bases.
        CajasEnTransaccion enTransaccion(e.cajas(), s.sesion());
        QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Hecha);
        // Names the boxes shown with a transaction open, so the list must be empty. A box waiting
        // for its user inside a transaction would keep the bases locked for the other
        // workstations.
        QCOMPARE(enTransaccion.dentro(), QStringList());
    }
    // Box 0 is the count question, box 1 the duplicate question and box 2 the notice that the
    // earlier cycle is being deleted.
    QCOMPARE(e.cajas().cajas().at(1).titulo, QString("Factura con Nº DUPLICADO"));
    QCOMPARE(e.cajas().cajas().at(1).estilo, int(vbYesNo + vbCritical));
    QCOMPARE(e.cajas().cajas().at(1).texto,
        SaltosDeLinea(6) + "Factura con Nº DUPLICADO: " + SaltosDeLinea(2) + "¿Borra Ciclo Anterior?"
            + SaltosDeLinea(5));
    QCOMPARE(e.cajas().textos().at(2), QString("Se borra Ciclo Anterior por su Propia Petición"));
    QCOMPARE(e.cajas().textos().last(), QString("No se han Detectado Errores al confeccionar las Facturas"));
    // One entry and one header: the fee is debited once.
    QCOMPARE(Cuenta(DalVex(), "Movtos"), 5);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "DtsGrals"), 1);
    // Unchanged sums show that the old entry was taken out of them as well as out of the lines;
    // otherwise the client's debit would have doubled.
    QCOMPARE(Filas(DalVex(), "SubCta24", { "CdCt", "COALESCE(DebFis01, 0) * 1.0", "COALESCE(HabFis01, 0) * 1.0" }), sumas);
    // Compares header and entry with each other instead of with a fixed number, so it holds
    // whether the new invoice reuses the old number or takes the next one.
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" }), Filas(DalVex(), "Movtos", { "CdDo" }, "OrdAsto = 1"));
}

void TstFraHonor::duplicadaNoAbandona()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(dosFincasConFacturaPendiente());
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    // Yes to the count and No to the duplicate. 001 has no earlier invoice and could go ahead, but
    // the No ends the run for it as well.
    e.cajas().si().no();
    QList<FincaAFacturar> sel;
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    // Abandonada marks the user's own decision and is kept apart from Fallida, the result of a run
    // that couldn't be completed.
    QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Abandonada);
    // Just the two questions: after a No there is no closing message.
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(todo(), antes);
}

// No to the duplicate question from the window: nothing of the run is written, and
// the rate typed in the window is kept as the next default all the same.
void TstFraHonor::duplicadaNoGuardaPropuestas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(dosFincasConFacturaPendiente());
    // Makes sure that 18 isn't the stored rate beforehand; otherwise the check at the end would
    // pass without anything having been saved.
    QVERIFY(VlrIniTpcIva("G") != "18");
    const QStringList antes = todo();
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    bool cerrada = false;
    // The callback queues the answers just before Continue is pressed, when the fields are already
    // filled in.
    QVERIFY(ContinuaDesdeElMenu(principal, "31012024", "m", "18", [&] {
        e.cajas().aceptaAvisos();
        // In order: Yes to the date outside the limits, Yes to the count and No to the duplicate.
        e.cajas().si().si().no();
    }, cerrada));
    // The window closes after an abandoned run too; a No to the count question, by contrast, keeps
    // it open, as continuarEnLaVentana shows.
    QVERIFY(cerrada);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Factura con Nº DUPLICADO"));
    QCOMPARE(todo(), antes);
    QCOMPARE(VlrIniTpcIva("G"), QString("18"));
    QCOMPARE(VlrIniAstoFraHonor("G"), QString("IR"));
    QCOMPARE(VlrIniCtaIvaHonorarios("G"), QString("4770001"));
    QCOMPARE(VlrIniCtaVentasHonorarios("G"), QString("7050001"));
    QCOMPARE(VlrIniSecionDespacho("G"), QString("000"));
}

// The header the user chose to delete is gone by the run: the whole run is undone.
void TstFraHonor::duplicadaDesaparecida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    // The header has no invoice number here, so there are no lines that go with it.
    QVERIFY(dosFincasConCabecera(""));
    const Base liq = Estado().DaoBaseLiqDeFin;
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QList<FincaAFacturar> sel;
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    // What the run may touch; the semaphore is held while the question is open.
    const auto datos = [&] {
        return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Movtos", "SubCta24", "ContarDalVex" })
            + Foto(liq, { "DtsGrals" });
    };
    QStringList antes;
    {
        DuplicadaEntretanto otro(e.cajas(), [&] {
            // The snapshot is taken after the deletion, so what the other workstation did counts
            // as the starting point and just the run's own writes would show as a difference.
            QVERIFY(Ejecuta(liq, "DELETE FROM " + liq.tabla("DtsGrals"), {}));
            antes = datos();
        });
        QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Fallida);
    }
    const Caja fin = e.cajas().cajas().last();
    QCOMPARE(fin.titulo, QString("Factura DESAPARECIDA: Se anula el proceso"));
    // The critical icon alone, with no question: the user can do nothing but acknowledge that the
    // run has been undone.
    QCOMPARE(fin.estilo, int(vbCritical));
    QCOMPARE(fin.texto, SaltosDeLinea(6) + "La factura no se puede anular porque" + SaltosDeLinea(2)
            + "¡¡HA DESAPARECIDO!!. Se anula Proceso" + SaltosDeLinea(5));
    QVERIFY(!e.cajas().textos().contains("No se han Detectado Errores al confeccionar las Facturas"));
    // If the duplicate question had never come up, the snapshot would be empty; checking it first
    // tells that case apart from a real difference.
    QVERIFY(!antes.isEmpty());
    QCOMPARE(datos(), antes);
}

void TstFraHonor::duplicadaCanceladaNoSeBorra_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("entretanto");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, cancelled before the run", nombre) << int(m) << false;
        QTest::addRow("%s, cancelled while the question is open", nombre) << int(m) << true;
    }
}

// An earlier invoice of the date whose client line has been cancelled (paid) is never
// deleted by the duplicate path: refused before the question, or under the semaphore
// when the line was cancelled while the question was open; nothing written.
void TstFraHonor::duplicadaCanceladaNoSeBorra()
{
    VELMOR_MOTOR();
    QFETCH(bool, entretanto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    e.cajas().aceptaAvisos();
    QCOMPARE(factura(e, parametros(), 1), FinFraHonor::Hecha);
    // The number of the first invoice is kept because the refusal has to quote it.
    const QStringList numero = Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" });
    QCOMPARE(numero.size(), 1);
    const Base k = Kum();
    // Phase and date go back to their earlier values, so the property looks as if it still had to
    // be invoiced for the date.
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET FaseLiq = 'CONTALIQ', FeFraHono = ?", { QDate(2023, 12, 31) }));
    // The semaphore's row aside: the question is open under its mark.
    const auto datos = [] {
        return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Movtos", "SubCta24", "ContarDalVex" })
            + Foto(Estado().DaoBaseLiqDeFin, { "DtsGrals" });
    };
    QStringList antes;
    const auto cancela = [&] {
        const Base d = DalVex();
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET CSiCan = 'C' WHERE OrdAsto = 1"));
        antes = datos();
    };
    // The same text serves both cases: the refusal reads alike whether it comes from the search or
    // from the run.
    const QString rechazo = "La Factura de Honorarios de la Finca 001 al 31/01/2024 no se confecciona: su Factura "
        + numero.first()
        + " tiene movimientos cancelados. No se borra su Ciclo Anterior ni se graba nada: si la Finca ya se facturó, "
          "corrija la Fecha de su Ultima Factura de Honorarios en el Mantenimiento del Fichero de Fincas";
    QList<FincaAFacturar> sel;
    if (!entretanto) {
        // Known before the count question: refused there, nothing asked.
        cancela();
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        // The search returns false and shows the refusal as its sole box, so the user isn't asked
        // to confirm a run that can't go through.
        QVERIFY(!BuscaFincasAFacturar(parametros(), sel));
        QCOMPARE(e.cajas().textos(), QStringList { rechazo });
        QCOMPARE(datos(), antes);
        return;
    }
    e.cajas().limpia();
    // Both questions are answered Yes. The line is cancelled after the second box appears and
    // before its answer counts, so the run has to look at the line again instead of relying on the
    // search.
    e.cajas().si().si();
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    {
        DuplicadaEntretanto otro(e.cajas(), cancela);
        QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Fallida);
    }
    QVERIFY(!antes.isEmpty());
    QCOMPARE(e.cajas().textos().last(), rechazo);
    // The count question, the duplicate question, the notice that follows the Yes, and the
    // refusal.
    QCOMPARE(e.cajas().cajas().size(), 4);
    QCOMPARE(datos(), antes);
}

// A run over a selection that another workstation has invoiced since: refused
// before any duplicate question, the invoices already issued kept.
void TstFraHonor::selecionAnticuada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 100.0));
    QList<FincaAFacturar> sel;
    e.cajas().si();
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    e.cajas().aceptaAvisos();
    // The first run plays the part of the other workstation; the second uses the same, now
    // outdated, list.
    QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Hecha);
    const QStringList antes = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Fallida);
    // One message for the first property and nothing about 002: the run ends at the first one it
    // finds already invoiced.
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Factura de Honorarios de la Finca 001 al 31/01/2024 ya ha sido confeccionada por otro puesto" });
    QCOMPARE(todo(), antes);
}

// The list gathered, then another workstation writes the cycle of its second property
// (a fee change): the run is refused as a whole, nothing issued; gathered again, each
// invoiced property's revision goes up by one.
void TstFraHonor::revisionCambiadaEnOtroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 100.0));
    QList<FincaAFacturar> sel;
    e.cajas().si();
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    // A raised RevLiq is the mark that somebody else has written the property's cycle since the
    // list was gathered. Nothing else changes here, so the refusal rests on this number alone.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET RevLiq = RevLiq + 1 WHERE CdFin = '002'"));
    const QStringList antes = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Fallida);
    // The message names 002, yet 001, which nobody touched, isn't invoiced either.
    QCOMPARE(e.cajas().textos(), QStringList { TextoRevisionLiqCambiada("002") });
    QCOMPARE(todo(), antes);

    e.cajas().limpia();
    e.cajas().si();
    QVERIFY(BuscaFincasAFacturar(parametros(), sel));
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(parametros(), sel), FinFraHonor::Hecha);
    // Both start at 0. Property 001 rises to 1 with its invoice; 002 was already at 1 through the
    // simulated change and reaches 2.
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "RevLiq" }, "CdFin IN ('001', '002')"), (QStringList { "001|1", "002|2" }));
}

void TstFraHonor::comprobacionesVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));

    // The check goes in two steps: a code outside the list in the constants stops here, and one
    // that passes is then looked up as a template.
    QCOMPARE(ControlaAsientoYContador("XX", kFecha).mensaje, QString("El Asiento utilizado no está en Constantes"));
    // "I" occurs in ",IR,IR,": it is looked up as a template.
    QCOMPARE(ControlaAsientoYContador("I", kFecha).mensaje, QString("Código Asiento Inexistente"));
    // An empty mensaje means that the entry is accepted; the result then also carries the counter
    // that will number the invoices.
    const AsientoFraHonor ir = ControlaAsientoYContador("IR", kFecha);
    QCOMPARE(ir.mensaje, QString());
    QCOMPARE(ir.cdCntFactura, QString("IR"));
    // These checks return the reason as text, and an empty text means that the value is valid. The
    // rate is read with a decimal comma, so "0,00" counts as zero.
    QCOMPARE(ControlaPorcentajeImpuesto("0,00"), QString("El Porcentaje o Tipo de IMPUESTO, no debe ser CERO"));
    QCOMPARE(ControlaPorcentajeImpuesto(""), QString("Indicar Porcentaje o Tipo de IMPUESTO"));
    QCOMPARE(ControlaPorcentajeImpuesto("7,5"), QString());
    QCOMPARE(ControlaPorcentajeImpuesto("100"), QString());
    QCOMPARE(ControlaPorcentajeImpuesto("7,55"), QString());
    QCOMPARE(ControlaPorcentajeImpuesto("7,555"), QString());
    // This check sets no upper limit. A rate whose VAT doesn't fit is stopped later, in the run,
    // as ivaImposibleNoFactura shows.
    for (const char* t : { "99999999999999", "100,01", "150" })
        QCOMPARE(ControlaPorcentajeImpuesto(t), QString());
    // The number is the position of the field, the same as in txtCdCt: 1 is the first property and
    // 4 the sales account.
    QCOMPARE(ControlaFincaYCuenta(1, "009"), QString("Finca Inicial INEXISTENTE"));
    QCOMPARE(ControlaFincaYCuenta(4, "7059999"), QString("Cuenta de Ventas INEXISTENTE"));
    QCOMPARE(ControlaSeccionVentas("   "), QString("Indicar Sección de Ventas a Contabilizar las Facturas"));

    frmFraHonor w;
    QCOMPARE(w.txtCdCnt->text(), QString("IR"));
    QCOMPARE(w.txtTxCo->text(), QString("HONORARIOS PROFESION"));
    // An empty first property means no lower limit, and the label says so instead of staying
    // blank.
    QCOMPARE(w.lblTxCt[1]->text(), QString("Desde la Primera Finca"));
    QCOMPARE(w.lblTxCt[3]->text(), QString("IVA REPERCUTIDO"));
    QCOMPARE(w.lblTxSe->text(), QString("SECCION DESPACHO"));
    e.cajas().aceptaAvisos();
    // 28/02 of a leap year is no month end.
    w.txtFeDoc->setText("28/02/2024");
    // Called directly, as the window isn't shown in this test. February 2024 ends on the 29th, so
    // the 28th is refused.
    w.sigue();
    QCOMPARE(e.cajas().textos().last(), QString("La Fecha Indicada no corresponde a un Fin de Mes"));
    QCOMPARE(w.lblNormas1->text(), QString("La Fecha Indicada no corresponde a un Fin de Mes"));
}

void TstFraHonor::seccionEnLineaDeAyuda_data()
{
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("inexistente") << "999" << "Sección de Ventas Inexistente en Contabilidad";
    QTest::newRow("blanca") << "   " << "Indicar Sección de Ventas a Contabilizar las Facturas";
}

// A wrong section at continue: no box, the focus on the section and its reason kept on
// the hint line over the field's own hint.
void TstFraHonor::seccionEnLineaDeAyuda()
{
    QFETCH(QString, seccion);
    QFETCH(QString, motivo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    frmFraHonor w;
    w.show();
    w.activateWindow();
    // The focus is checked below, and a widget has the focus just while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e.cajas().aceptaAvisos();
    w.txtFeDoc->setText("31/01/2024");
    w.txtPeriLiq->setText("M");
    w.txtCdCt[4]->setText("7050001");
    w.txtCdSe->setText(seccion);
    // The focus is placed on the date, away from the section, so that finding it on the section
    // later proves that the refusal moved it.
    w.txtFeDoc->setFocus();
    e.cajas().si(); // the date outside the limits, accepted
    w.sigue();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Fecha Fuera de los Límites establecidos por Velmor"));
    QVERIFY(w.txtCdSe->hasFocus());
    QCOMPARE(w.lblNormas1->text(), motivo);
    // Entering a field writes that field's own hint. Handling the pending events and checking
    // again shows that no late event replaces the reason.
    QCoreApplication::processEvents();
    QCOMPARE(w.lblNormas1->text(), motivo);
}

void TstFraHonor::cuentaSinNombre_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("codigo"); // empty: the code the window starts with
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("first property") << 1 << "001" << "";
    QTest::newRow("VAT account") << 3 << "" << "Cuenta de IVA con Nombre Vacio";
    QTest::newRow("sales account") << 4 << "" << "";
}

// An account whose title is empty: only the VAT account's field says so; the others show
// the empty title.
void TstFraHonor::cuentaSinNombre()
{
    QFETCH(int, campo);
    QFETCH(QString, codigo);
    QFETCH(QString, rotulo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    const Base& d = Estado().ConexionDalVex;
    // No condition, so the titles of the three fields tested are emptied alike, whichever account
    // they show.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET TxCt = ''"));
    frmFraHonor w;
    QVERIFY(MuestraActiva(w));
    QLineEdit* c = w.txtCdCt[campo];
    // An empty code in the row means typing again the one the window proposes, which ties the test
    // to no particular account.
    if (codigo.isEmpty())
        codigo = c->text();
    QVERIFY(!codigo.isEmpty());
    c->setFocus();
    c->selectAll();
    // Typing over the selected code, key by key, makes the field look the account up again, which
    // setText might not do in the same way.
    QTest::keyClicks(c, codigo);
    QCOMPARE(c->text(), codigo);
    QCOMPARE(w.lblTxCt[campo]->text(), rotulo);
    // The hint line repeats the label: the warning for the VAT account, and nothing for the other
    // two.
    QCOMPARE(w.lblNormas1->text(), rotulo);
}

// The keys of the fields: Enter along the fixed order, Escape putting a code back but
// keeping a typed rate, a second Escape to undo, F4 only where a search is armed.
void TstFraHonor::teclasDeLaVentana()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    frmFraHonor w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.txtFeDoc->hasFocus());
    // The search button follows the focus. The date has no search, so the button is disabled and
    // F4 must neither move the focus nor open a box.
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtFeDoc, Qt::Key_F4);
    QVERIFY(w.txtFeDoc->hasFocus());
    QCOMPARE(e.cajas().cajas().size(), 0);
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QVERIFY(w.txtCdCnt->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QCOMPARE(w.lblNormas1->text(), QString("Indicar Serie o Contador de las Facturas"));

    // A code typed over and escaped: the value on entry comes back.
    QTest::keyClicks(w.txtCdCnt, "xy");
    // Two things show at once: the letters are turned into capitals, and they replace IR, which
    // was selected when the field was entered.
    QCOMPARE(w.txtCdCnt->text(), QString("XY"));
    // With a change pending, the exit button gives way to the undo button until the value is kept
    // or put back.
    QVERIFY(w.cmdUndo->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    QTest::keyClick(w.txtCdCnt, Qt::Key_Escape);
    QCOMPARE(w.txtCdCnt->text(), QString("IR"));
    QVERIFY(w.txtCdCnt->hasFocus());

    // The rate keeps what was typed: selected and taken as the value on entry.
    w.txtImpto1->setFocus();
    QCOMPARE(w.lblNormas1->text(), QString("Indicar % IVA para la Factura de Honorarios"));
    QVERIFY(!w.cmdBusca->isEnabled());
    // The minus sign is dropped by the key filter and the rest is kept, so "7,5-5" ends as "7,55".
    QTest::keyClicks(w.txtImpto1, "7,5-5");
    QCOMPARE(w.txtImpto1->text(), QString("7,55"));
    QTest::keyClick(w.txtImpto1, Qt::Key_Escape);
    QCOMPARE(w.txtImpto1->text(), QString("7,55"));
    QCOMPARE(w.txtImpto1->selectedText(), QString("7,55"));
    QVERIFY(w.txtImpto1->hasFocus());
    // The typed rate now counts as the value on entry, so a second Escape has nothing to put back
    // and moves to the undo button.
    QTest::keyClick(w.txtImpto1, Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());

    // Enter from the rate to the sales account; a blank section goes nowhere.
    w.txtImpto1->setFocus();
    QTest::keyClick(w.txtImpto1, Qt::Key_Return);
    QVERIFY(w.txtCdCt[4]->hasFocus());
    QTest::keyClick(w.txtCdCt[4], Qt::Key_Return);
    QVERIFY(w.txtCdSe->hasFocus());
    // The section is set by code to blanks, and Enter then has to stay on the field without a box.
    // The field is required, so the focus doesn't move on.
    w.txtCdSe->setText("   ");
    QTest::keyClick(w.txtCdSe, Qt::Key_Return);
    QVERIFY(w.txtCdSe->hasFocus());
    // None of the keys pressed in the test, F4 and Escape included, brought up a box.
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstFraHonor::teclasDeLaCuenta_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<bool>("todo"); // the text wholly selected
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("despues");
    // Neither the letter nor the point is accepted as a first character, so just the 4 remains.
    QTest::newRow("empty: a letter and a point dropped") << "" << false << "A.4" << "4";
    // The first four positions take digits alone: after 430 the A is dropped and the 1 fills the
    // fourth.
    QTest::newRow("digits only within the title") << "430" << false << "A1" << "4301";
    // From the fifth position on letters and points pass too. The ñ becomes Ñ, so capitals aren't
    // limited to ASCII.
    QTest::newRow("then any character, in capitals") << "4300" << false << "a.ñ" << "4300A.Ñ";
    // Twelve characters are the limit, and further keys change nothing.
    QTest::newRow("full at twelve") << "430000000001" << false << "5a" << "430000000001";
    QTest::newRow("selected, a digit replaces") << "43000001" << true << "5" << "5";
    // The refused letter still counts as typing over the selection, so the old code goes and
    // nothing takes its place.
    QTest::newRow("selected, a letter empties") << "43000001" << true << "x" << "";
}

// The account boxes take their keys through the account-code filter.
void TstFraHonor::teclasDeLaCuenta()
{
    QFETCH(QString, antes);
    QFETCH(bool, todo);
    QFETCH(QString, tecleado);
    QFETCH(QString, despues);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    frmFraHonor w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e.cajas().aceptaAvisos();
    QLineEdit* c = w.txtCdCt[4];
    c->setFocus();
    c->setText(antes);
    if (todo)
        c->selectAll();
    else
        c->end(false);
    // The keys go one at a time because the filter judges a key by the text already in the field.
    for (const QChar ch : tecleado) {
        // keyClick takes a plain char, which can't carry the ñ; that one is sent as a key event
        // with its text and no key code.
        if (ch.unicode() < 128)
            QTest::keyClick(c, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, QString(ch), {});
    }
    QCOMPARE(c->text(), despues);
    QVERIFY(c->hasFocus());
}

// A rate above 100 typed from the menu is invoiced as typed.
void TstFraHonor::ivaSobreCien()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    // 100.05 at 150 % is 150.075, which rounds to 150.08. The odd cents check the rounding as well
    // as the rate.
    QVERIFY(AltaFincaFacturable("001", "M", 100.05));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QVERIFY(FacturaDesdeElMenu(e, principal, "31012024", "m", "150"));
    QCOMPARE(e.cajas().textos().last(), QString("No se han Detectado Errores al confeccionar las Facturas"));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "CdFin", "TpcIva * 1.0" }), QStringList { "001|150.0000" });
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "DoH", "Pts * 1.0" }, "CdCt = '4770001'"),
        QStringList { "4770001|H|150.0800" });
}

// A rate reaching the run itself whose VAT no amount can hold issues nothing.
void TstFraHonor::ivaImposibleNoFactura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100000.0));
    const QStringList antes = todo();
    ParametrosFraHonor p = parametros();
    // On a fee of 100000 this rate asks for a VAT of nearly 10 to the power of 17. The window is
    // left out, and the value goes straight into the parameters.
    p.tpcIva = "99999999999999";
    QList<FincaAFacturar> sel;
    e.cajas().si();
    QVERIFY(BuscaFincasAFacturar(p, sel));
    // The search doesn't look at the rate, so the property is selected and the question is asked
    // as usual.
    QCOMPARE(sel.size(), 1);
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(p, sel), FinFraHonor::Fallida);
    // The overflow is looked for among the texts of the boxes, and on failure the message lists
    // them.
    QVERIFY2(e.cajas().textos().join('|').contains("Desbordamiento"), qPrintable(e.cajas().textos().join('|')));
    QCOMPARE(todo(), antes);
    // The overflow comes in the run, once the values typed are kept for the next time.
    QCOMPARE(VlrIniTpcIva("G"), p.tpcIva);
}

// A rate with a third decimal pasted into the window is invoiced: its VAT rounded once
// to the currency's decimals.
void TstFraHonor::ivaConTresDecimales()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 1000.0));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    bool cerrada = false;
    // "7,55" is typed first and the callback then replaces it with the pasted rate before Continue
    // is pressed.
    QVERIFY(ContinuaDesdeElMenu(principal, "31012024", "m", "7,55", [&] {
        // The context menu's paste passes no key filter.
        auto* w = qobject_cast<frmFraHonor*>(QApplication::activeWindow());
        QVERIFY(w);
        w->txtImpto1->selectAll();
        QGuiApplication::clipboard()->setText("7,555");
        w->txtImpto1->paste();
        // Confirms that the third decimal is really in the field; otherwise the test would go on
        // with 7,55 and check nothing new.
        QCOMPARE(w->txtImpto1->text(), QString("7,555"));
        e.cajas().aceptaAvisos();
        // Yes to the date outside the limits and Yes to the count question.
        e.cajas().si().si();
    }, cerrada));
    QVERIFY(cerrada);
    QCOMPARE(e.cajas().textos().last(), QString("No se han Detectado Errores al confeccionar las Facturas"));
    // The header keeps the three decimals, so the rate shown on the invoice is the one the VAT was
    // worked out with: 1000 at 7.555 % is 75.55.
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "CdFin", "TpcIva * 1.0" }), QStringList { "001|7.5550" });
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "DoH", "Pts * 1.0" }, "CdCt = '4770001'"),
        QStringList { "4770001|H|75.5500" });
}

// Another workstation holds the bases: Cancel on the busy box ends the whole run,
// with one message and nothing written, even when the base is free right after.
void TstFraHonor::canceladaNoSigue()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 100.0));
    const ParametrosFraHonor p = parametros();
    QList<FincaAFacturar> sel;
    e.cajas().si();
    QVERIFY(BuscaFincasAFacturar(p, sel));
    QCOMPARE(sel.size(), 2);
    const QStringList antes = todo();
    {
        // A second connection to the same database stands for the other workstation. BEGIN
        // IMMEDIATE takes SQLite's write lock at once, without having to write anything.
        QSqlDatabase otro = QSqlDatabase::cloneDatabase(s.sesion().nombreConexion(), "otro-puesto");
        QVERIFY(otro.open());
        QVERIFY(EjecutaEn(otro, Motor::SQLite, "BEGIN IMMEDIATE"));
        QSqlQuery espera(s.sesion().db());
        // SQLite waits 50 milliseconds for the lock before it reports the base as busy, which
        // keeps the test short.
        QVERIFY(espera.exec("PRAGMA busy_timeout = 50"));
        e.cajas().limpia();
        // Cancel answers the busy box and OK the closing message.
        e.cajas().cancela().ok();
        OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otro, Motor::SQLite, "ROLLBACK")); });
        QCOMPARE(ConfeccionaFacturasHonorarios(p, sel), FinFraHonor::SinSemaforo);
        // Checks that the lock was really released during the run. Without that, the test wouldn't
        // show that a free base doesn't bring the cancelled run back to life.
        QVERIFY(suelta.solto());
        otro.close();
    }
    // The block above has ended by now, so no QSqlDatabase for this connection is left; Qt warns
    // when a connection is removed while still in use.
    QSqlDatabase::removeDatabase("otro-puesto");
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    // Two boxes for two properties: after the Cancel the run doesn't go on to the second one and
    // ask again.
    QCOMPARE(titulos.size(), 2);
    QCOMPARE(titulos.first(), QString("Base de datos ocupada"));
    QCOMPARE(e.cajas().textos().last(), TextoCorridaCancelada());
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(todo(), antes);
    // A transaction left open would keep the bases blocked for whatever this session does next.
    QCOMPARE(s.sesion().profundidad(), 0);
}


void TstFraHonor::fechaPropuesta_data()
{
    // The columns are the working year, today's date and the date that must be proposed, so the
    // function is tested without depending on the real calendar.
    QTest::addColumn<QString>("ejercicio");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QDate>("propuesta");
    // Years 24 (previous) and 25 (current) open: the working year does not move it.
    QTest::newRow("current year, later day") << "25" << QDate(2026, 12, 18) << QDate(2026, 12, 31);
    QTest::newRow("previous year, later day") << "24" << QDate(2026, 12, 18) << QDate(2026, 12, 31);
    QTest::newRow("inside the year") << "25" << QDate(2025, 6, 3) << QDate(2025, 6, 30);
    // February 2024 has 29 days, so the month's end has to come from the calendar and not from a
    // fixed table.
    QTest::newRow("leap February") << "25" << QDate(2024, 2, 10) << QDate(2024, 2, 29);
    QTest::newRow("earlier day") << "25" << QDate(2024, 12, 18) << QDate(2024, 12, 31);
}

// The invoice date proposed is the end of the current month.
void TstFraHonor::fechaPropuesta()
{
    QFETCH(QString, ejercicio);
    QFETCH(QDate, hoy);
    QFETCH(QDate, propuesta);
    ConstantesDalVex& k = Constantes();
    // The constants are shared by the tests in this program, so a full copy is kept while the two
    // accounting years are changed.
    const ConstantesDalVex antes = k;
    const QString ejerAntes = Estado().EjerDeTrabajo;
    k.AnnoEjerAnte = "24";
    k.AnnoEjerActu = "25";
    k.FechaIniEjerAnte = "01/01/2024";
    k.FechaIniEjerActu = "01/01/2025";
    k.FechaTopeEjerActu = "01/01/2026";
    Estado().EjerDeTrabajo = ejercicio;
    const QDate d = FechaPropuestaFraHonor(hoy);
    // Everything is put back before the comparison, because a failing QCOMPARE leaves the function
    // at once and the changed years would pass on to the next test.
    k = antes;
    Estado().EjerDeTrabajo = ejerAntes;
    QCOMPARE(d, propuesta);
}

// The window opens on the current month's end and the rate and section the company
// stored; a company that stored none gets the general rate.
void TstFraHonor::propuestasDeLaEmpresa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    ConstantesDalVex& k = Constantes();
    k.AnnoEjerAnte = "23";
    k.AnnoEjerActu = "24";
    k.FechaIniEjerAnte = "01/01/2023";
    k.FechaIniEjerActu = "01/01/2024";
    k.FechaTopeEjerActu = "01/01/2025";
    // Nothing has been stored for this company yet, so "21" is the general rate given in its
    // place.
    QCOMPARE(VlrIniTpcIva("G"), QString("21"));
    {
        frmFraHonor w;
        QCOMPARE(w.txtImpto1->text(), QString("21"));
        const QDate hoy = QDate::currentDate();
        // Worked out from the real date, because the window takes today from the system and can't
        // be given another day here.
        const QDate esperada(hoy.year(), hoy.month(), hoy.daysInMonth());
        QCOMPARE(w.txtFeDoc->text(), esperada.toString("dd/MM/yyyy"));
        // The period goes with the month of the proposed date, so both fields suggest a matching
        // run.
        QCOMPARE(w.txtPeriLiq->text(), PeriodoDelMes(esperada.month()));
    }
    // The section has to exist before the window opens, as its name is shown beside the code.
    QVERIFY(AltaSeccion("001", "OFICINA"));
    // "P" stores a value and "G" reads it. The first window is gone by now; the proposals are read
    // when a window is built, so a new one is needed to see them.
    VlrIniTpcIva("P", "10");
    VlrIniSecionDespacho("P", "001");
    frmFraHonor w;
    QCOMPARE(w.txtImpto1->text(), QString("10"));
    QCOMPARE(w.txtCdSe->text(), QString("001"));
    QCOMPARE(w.lblTxSe->text(), QString("OFICINA"));
}

// The invoice date the window proposes, still selected in its field, is taken by
// Alt+C (Continuar) as it stands.
void TstFraHonor::fechaPropuestaConAtajo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    frmFraHonor w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString propuesta = w.txtFeDoc->text();
    // The proposal itself has to read as a date, or the comparison after the shortcut would mean
    // nothing.
    QVERIFY(LeeFecha(propuesta));
    // With the Tab reason the line edit selects its text, as it does for a user who tabs into it.
    // In that state a stray "c" would replace the whole date.
    w.txtFeDoc->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(w.txtFeDoc->selectedText(), w.txtFeDoc->text());
    e.cajas().aceptaAvisos();
    // The test's accounting years end before the proposed date: read as a date, it is
    // refused as out of them, and the window stays.
    QSignalSpy pulsado(w.cmdSigue, &QPushButton::clicked);
    QTest::keyClick(w.txtFeDoc, Qt::Key_C, Qt::AltModifier);
    // Exactly one click: the shortcut reaches the button once and isn't typed into the field.
    QTRY_COMPARE(pulsado.count(), 1);
    // The dates are compared, not the texts, so another way of writing the same day wouldn't
    // matter.
    QCOMPARE(LeeFecha(w.txtFeDoc->text()), LeeFecha(propuesta));
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Función 'FechaDentroLimites'"));
    // Neither complaint may appear: one would mean that the date was damaged by the shortcut, the
    // other that the proposal isn't a month end.
    for (const QString& t : e.cajas().textos())
        QVERIFY2(!t.contains("Fecha Logica", Qt::CaseInsensitive) && !t.contains("Fecha Lógica", Qt::CaseInsensitive)
                && !t.contains("Fin de Mes"),
            qPrintable(t));
}

// Continue pressed in the window: each refusal's box, framing and field, and No to
// the selection's question keeping the window and its values.
void TstFraHonor::continuarEnLaVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    // This property exists but has no accounts, so it reaches the refusals about the account. It
    // isn't counted as billable either, although its period is M.
    QVERIFY(AltaFinca("009", { { "PeriLiq", "M" } }));
    const Base d = DalVex();
    frmFraHonor w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtFeDoc->setText("29/02/2024");
    w.txtPeriLiq->setFocus();
    QTest::keyClicks(w.txtPeriLiq, "m");
    QCOMPARE(w.txtPeriLiq->text(), QString("M"));
    // The label for M is remembered to show later that a letter without meaning leaves it alone.
    const QString mensual = w.lblPeriLiq->text();
    QVERIFY(!mensual.isEmpty());
    w.txtImpto1->setText("21");
    // Past the date, the date outside the usual limits is asked about first.
    auto continua = [&](bool pasaFecha, int antes = 6, int despues = 6) -> QString {
        // Queues the Yes for the date, if the date gets that far, and an OK for the refusal, then
        // presses Continue and returns the title of the last box. Any departure comes back as a
        // text saying what went wrong, so the comparison in the caller prints it.
        e.cajas().limpia();
        if (pasaFecha)
            e.cajas().si();
        e.cajas().ok();
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        // Answers left over mean that fewer boxes came up than expected, for example because an
        // earlier check stopped the entry.
        if (e.cajas().pendientes() != 0 || e.cajas().cajas().isEmpty())
            return "sin caja: " + e.cajas().textos().join(" / ");
        // The refusal is the last box. Its text has to be its title with the given line breaks
        // before and after, under the plain information icon.
        const Caja c = e.cajas().cajas().last();
        if (c.texto != SaltosDeLinea(antes) + c.titulo + SaltosDeLinea(despues) || c.estilo != vbInformation)
            return "marco: " + c.texto;
        return c.titulo;
    };

    w.txtFeDoc->setText("30/01/2024");
    // The month end is checked before the limits, so a date like this never leads to the question
    // and no Yes is queued.
    QCOMPARE(continua(false), QString("La Fecha Indicada no corresponde a un Fin de Mes"));
    QCOMPARE(QApplication::focusWidget(), w.txtFeDoc);
    w.txtFeDoc->setText("29/02/2024");

    // A counter that isn't automatic can't hand out numbers, so the entry is refused on the
    // counter field and its label shows the reason too.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntAuto = 'N' WHERE CdCnt = 'IR'"));
    QCOMPARE(continua(true), QString("El Contador IR NO ES AUTOMATICO"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdCnt);
    QCOMPARE(w.lblTxCnt->text(), QString("El Contador IR NO ES AUTOMATICO"));
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex")
            + " SET CntAuto = 'S', CtrlDia = 'S', UDiaAnte = ?, UDiaActu = ? WHERE CdCnt = 'IR'",
        { QDate(2024, 3, 1), QDate(2024, 3, 1) }));
    // With the day control on, the counter refuses an invoice dated before its last one:
    // 29/02/2024 comes before 01/03/2024.
    QCOMPARE(continua(true), QString("La última Fra. se hizo el 01/03/2024"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdCnt);
    // The last day is now the invoice date itself. Equal dates pass, which is why the cases below
    // get beyond the counter.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET UDiaAnte = ?, UDiaActu = ? WHERE CdCnt = 'IR'",
        { QDate(2024, 2, 29), QDate(2024, 2, 29) }));

    w.txtCdCt[1]->setText("009");
    w.txtCdCt[2]->setText("");
    // The fields are checked in a fixed order and a case breaks one at a time, so the value is put
    // back before the next one.
    QCOMPARE(continua(true), QString("Cuenta Finca Inicial INEXISTENTE"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdCt[1]);
    w.txtCdCt[1]->setText("");
    w.txtCdCt[2]->setText("009");
    QCOMPARE(continua(true), QString("Cuenta Finca Final INEXISTENTE"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdCt[2]);
    w.txtCdCt[2]->setText("");

    // Another letter is typed, upper-cased, and leaves the label as it was.
    w.txtPeriLiq->setFocus();
    w.txtPeriLiq->selectAll();
    QTest::keyClicks(w.txtPeriLiq, "x");
    QCOMPARE(w.txtPeriLiq->text(), QString("X"));
    QCOMPARE(w.lblPeriLiq->text(), mensual);
    QCOMPARE(continua(true), QString("Indicar Periodo de Liquidación: 'M', 'B', 'T', 'C', 'S' o 'A'"));
    QCOMPARE(QApplication::focusWidget(), w.txtPeriLiq);
    // The valid letter returns before the next case; otherwise the period would go on being
    // refused first.
    w.txtPeriLiq->setText("M");

    const QString concepto = w.txtTxCo->text();
    w.txtTxCo->setText("");
    QCOMPARE(continua(true), QString("Indicar Concepto Contable de la Factura de Honorarios"));
    QCOMPARE(QApplication::focusWidget(), w.txtTxCo);
    w.txtTxCo->setText(concepto);

    w.txtImpto1->setText("");
    // This refusal has four line breaks after its text where the others have six, hence the
    // explicit numbers.
    QCOMPARE(continua(true, 6, 4), QString("Indicar Porcentaje o Tipo de IMPUESTO"));
    QCOMPARE(QApplication::focusWidget(), w.txtImpto1);
    w.txtImpto1->setText("21");

    // The blank section: the hint line only.
    const QString seccion = w.txtCdSe->text();
    w.txtCdSe->setText("   ");
    e.cajas().limpia();
    // One Yes for the date is enough, since the blank section brings no box of its own.
    e.cajas().si();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(w.lblNormas1->text(), QString("Indicar Sección de Ventas a Contabilizar las Facturas"));
    QCOMPARE(QApplication::focusWidget(), w.txtCdSe);
    w.txtCdSe->setText(seccion);

    // No to the selection's question: still in entry, every value kept.
    e.cajas().limpia();
    // Yes to the date and No to the count question.
    e.cajas().si().no();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().pendientes(), 0);
    const QString q = "¿Confecciona 1 Facturas de Honorarios?";
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + q + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas().last().titulo, q);
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(w.lblNormas1->text(), QString("Encontradas <1> Fincas."));
    QVERIFY(w.isVisible());
    // "P" is the state of entering data: the window goes back to it instead of closing, so the
    // user can correct a field and try again.
    QCOMPARE(w.ModoPantalla(), QString("P"));
    QCOMPARE(w.txtFeDoc->text(), QString("29/02/2024"));
    QCOMPARE(w.txtPeriLiq->text(), QString("M"));
    QCOMPARE(w.txtImpto1->text(), QString("21"));
    // The search itself writes no lines, so a No needs nothing undone.
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt" }), QStringList());
}

// The run from its menu item at 21 %: the VAT of each invoice rounded half away from
// zero, a property without fee left out, each entry balanced and numbered in turn,
// the counters and the yearly sums moved by exactly what was posted.
void TstFraHonor::delMenuAlAsiento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    // 21 % of 100.05 is 21.0105, rounded to 21.01, which makes a total of 121.06. For 003, 21 % of
    // 10.50 is 2.205, rounded to 2.21, and the total is 12.71.
    QVERIFY(AltaFincaFacturable("001", "M", 100.05));
    QVERIFY(AltaFincaFacturable("002", "M", 0.0));
    QVERIFY(AltaFincaFacturable("003", "M", 10.50));
    // Used before and after the run, so the advance of a counter is measured and not its absolute
    // value.
    const auto contador = [](const char* cd) {
        return Filas(DalVex(), "ContarDalVex", { "CntActu" }, QString("CdCnt = '%1'").arg(cd)).value(0).toInt();
    };
    const int ir = contador("IR");
    const int as = contador("AS");
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QVERIFY(FacturaDesdeElMenu(e, principal, "31012024", "m", "21"));
    QVERIFY2(e.cajas().textos().contains("¿Confecciona 3 Facturas de Honorarios?"), qPrintable(e.cajas().textos().join(" / ")));
    QCOMPARE(e.cajas().textos().last(), QString("No se han Detectado Errores al confeccionar las Facturas"));
    // Two steps for three properties counted: the one without a fee takes neither an invoice
    // number nor an entry number.
    QCOMPARE(contador("IR"), ir + 2);
    QCOMPARE(contador("AS"), as + 2);

    const QString f1 = QString("IR%1").arg(ir + 1, 6, 10, QChar('0'));
    const QString f3 = QString("IR%1").arg(ir + 2, 6, 10, QChar('0'));
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "CdFin", "NdFra", "PtsBase * 1.0", "TpcIva * 1.0" }),
        (QStringList { "001|" + f1 + "|100.0500|21.0000", "003|" + f3 + "|10.5000|21.0000" }));
    const QString a1 = QString::number(as + 1);
    const QString a3 = QString::number(as + 2);
    QCOMPARE(Filas(DalVex(), "Movtos", { "NdAs", "OrdAsto", "CdCt", "DoH", "Pts * 1.0", "CdDo", "NewDoc", "Base * 1.0",
                                        "TxCo", "Chafe", "EfDo", "CdSe", "CdCo" },
                 "CdCt <> ''"),
        (QStringList {
            a1 + "|1|4300001|D|121.0600|" + f1 + "|" + f1 + "|100.0500|HONORARIOS PROFESION|31/01/2024|31/01/2024|000|",
            a1 + "|2|4770001|H|21.0100|" + f1 + "|" + f1 + "|100.0500|HONORARIOS PROFESION|31/01/2024|31/01/2024|000|",
            a1 + "|3|7050001|H|100.0500|" + f1 + "|" + f1 + "|100.0500|HONORARIOS PROFESION|31/01/2024|31/01/2024|000|",
            a1 + "|4|4202001|D|121.0600|" + f1 + "|" + f1 + "|100.0500|HONORARIOS PROFESION|31/01/2024|31/01/2024|001|HO",
            a1 + "|5|4102001|H|121.0600|" + f1 + "|" + f1 + "|100.0500|HONORARIOS PROFESION|31/01/2024|31/01/2024|001|",
            a3 + "|1|4300003|D|12.7100|" + f3 + "|" + f3 + "|10.5000|HONORARIOS PROFESION|31/01/2024|31/01/2024|000|",
            a3 + "|2|4770001|H|2.2100|" + f3 + "|" + f3 + "|10.5000|HONORARIOS PROFESION|31/01/2024|31/01/2024|000|",
            a3 + "|3|7050001|H|10.5000|" + f3 + "|" + f3 + "|10.5000|HONORARIOS PROFESION|31/01/2024|31/01/2024|000|",
            a3 + "|4|4202003|D|12.7100|" + f3 + "|" + f3 + "|10.5000|HONORARIOS PROFESION|31/01/2024|31/01/2024|001|HO",
            a3 + "|5|4102003|H|12.7100|" + f3 + "|" + f3 + "|10.5000|HONORARIOS PROFESION|31/01/2024|31/01/2024|001|" }));
    // The VAT falls due after the quarter; the sales line has no due date.
    QCOMPARE(Filas(DalVex(), "Movtos", { "OrdAsto", "Vto", "TipVto" }, "OrdAsto IN (2, 3)"),
        (QStringList { "2|20/04/2024|HP", "2|20/04/2024|HP", "3|<null>|", "3|<null>|" }));
    // Each entry balances at twice its total.
    QCOMPARE(Filas(DalVex(), "Movtos", { "NdAs", "SUM(CASE WHEN DoH = 'D' THEN Pts ELSE 0 END) * 1.0",
                                        "SUM(CASE WHEN DoH = 'H' THEN Pts ELSE 0 END) * 1.0" },
                 "1 = 1 GROUP BY NdAs"),
        (QStringList { a1 + "|242.1200|242.1200", a3 + "|25.4200|25.4200" }));
    // The VAT and sales accounts are shared, so they gather both invoices: 21.01 + 2.21 = 23.22
    // and 100.05 + 10.50 = 110.55. The others belong to one property and hold its total alone.
    QCOMPARE(Filas(DalVex(), "SubCta24", { "CdCt", "COALESCE(DebFis01, 0) * 1.0", "COALESCE(HabFis01, 0) * 1.0" },
                 "CdCt IN ('4300001', '4770001', '7050001', '4202003', '4102003')"),
        (QStringList { "4102003|0.0000|12.7100", "4202003|12.7100|0.0000", "4300001|121.0600|0.0000",
            "4770001|0.0000|23.2200", "7050001|0.0000|110.5500" }));
    // 002 was in the selection but keeps its phase, since no invoice was made for it.
    QCOMPARE(Filas(Kum(), "Finca", { "CdFin", "FaseLiq" }),
        (QStringList { "001|FRAHONOR", "002|CONTALIQ", "003|FRAHONOR" }));
}

QTEST_MAIN(TstFraHonor)
#include "tst_frahonor.moc"
