/*
 * Tests how a property's screen data is validated, how regional amounts are read and how the
 * property is stored. For validation, a good screen and account are built anew for each case,
 * altered by a short text of assignments and passed to ValidaRegistroFinca(), whose result, boxes
 * and account label are compared together. Amounts go through LeeImporte() without a database.
 * Storing is tried with the accounts table out of reach and then with the account missing, to tell
 * the save that leaves nothing from the one that keeps the row.
 */
#include "FixturaFincas.h"
#include "core/Importe.h"
#include "core/Sql.h"
#include "properties/FunFinca.h"
#include "properties/FunValidaFinca.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstFunFinca : public QObject
{
    Q_OBJECT
private slots:
    // The data rows are the engines, not the messages: the message cases are looped over inside
    // the test.
    void mensajes_data() { FilasMotor(); }
    void mensajes();
    void numerosRegionales_data();
    void numerosRegionales();
    void grabaTodoONada_data() { FilasMotor(); }
    void grabaTodoONada();
};

namespace
{

PantallaFinca pantallaValida()
{
    PantallaFinca p = FincaNueva("001");
    p.SeConFin = "001";
    p.NdPropi = "12";
    p.PeriLiq = "T";
    // The last position of the mask is the sign: a blank for a positive amount, "-" for a negative
    // one.
    p.ToHonor = "1.234,50 ";
    p.FeIniLiq = "01/01/2024";
    return p;
}

CuentaEnPantalla cuentaValida()
{
    CuentaEnPantalla c;
    c.CdCt = "4202001";
    c.Banco = "BANCO UNO";
    c.DirAge = "CL MAYOR 1";
    c.PobBco = "VALENCIA";
    // Cut into 4, 4, 2 and the remaining digits, so that a case can spoil one piece: CCC[2] holds
    // the control digits and CCC[3] the account number.
    const QString ccc = CccValido();
    c.CCC = { ccc.mid(0, 4), ccc.mid(4, 4), ccc.mid(8, 2), ccc.mid(10) };
    c.Nif = { "B12345678", "ES", "B12345678", "000" };
    return c;
}

// "Campo=valor;Campo=valor" applied to the screen.
void aplica(PantallaFinca& p, CuentaEnPantalla& c, const QString& cambios)
{
    // An empty text gives no pairs and leaves the screen as it is. The value is whatever follows
    // the first '=', blanks included, so "Banco=  " tries a name of two blanks. A value cannot
    // contain ';'.
    for (const QString& par : cambios.split(';', Qt::SkipEmptyParts)) {
        const QString campo = par.section('=', 0, 0);
        const QString valor = par.section('=', 1);
        QString* destino = nullptr;
        // The map points into p and c, so writing through it changes the caller's objects. A name
        // such as "CCC2" or "VtoSrv3" stands for one element of an array.
        const QMap<QString, QString*> mapa { { "CdFin", &p.CdFin }, { "SeConFin", &p.SeConFin },
            { "Sufijo", &p.Sufijo }, { "NdPropi", &p.NdPropi }, { "ToHonor", &p.ToHonor },
            { "PeriLiq", &p.PeriLiq }, { "FaseLiq", &p.FaseLiq }, { "FeIniLiq", &p.FeIniLiq },
            { "FeFinLiq", &p.FeFinLiq }, { "FeFraHono", &p.FeFraHono }, { "CdCt", &c.CdCt },
            { "Banco", &c.Banco }, { "DirAge", &c.DirAge }, { "PobBco", &c.PobBco }, { "CCC2", &c.CCC[2] },
            { "CCC3", &c.CCC[3] }, { "Nif0", &c.Nif[0] }, { "Nif3", &c.Nif[3] }, { "Servi2", &p.Servi[2] },
            { "Servi3", &p.Servi[3] }, { "VtoSrv2", &p.VtoSrv[2] }, { "VtoSrv3", &p.VtoSrv[3] } };
        destino = mapa.value(campo);
        // value() gives a null pointer for a name that is not in the map, so a misspelt field
        // fails here instead of testing an unchanged screen. QVERIFY2 returns from this helper
        // alone, which is why the caller asks currentTestFailed().
        QVERIFY2(destino, qPrintable(campo));
        *destino = valor;
    }
}

// Days are counted from today, negative for the past, so the expiry cases hold whatever the date
// of the run.
QString hoyMas(int dias)
{
    return QDate::currentDate().addDays(dias).toString("dd/MM/yyyy");
}

} // namespace

namespace
{

// One change to the valid screen and what it must cause. An empty mensaje means that no box may
// appear, and fallo is a FalloFinca as a number.
struct CasoMensaje {
    const char* nombre;
    QString cambios;
    QString mensaje;
    int fallo;
};

// The checks only read: one company per engine serves every case.
QList<CasoMensaje> casosMensajes()
{
    const int contable = int(FalloFinca::Contable);
    const int banco = int(FalloFinca::Banco);
    const int eco = int(FalloFinca::Economico);
    const int serv = int(FalloFinca::Servicios);
    return {
        { "todo bien", "", "", int(FalloFinca::Ninguno) },
        { "codigo corto", "CdFin=01", "El Código de la Finca debe ser un número de 3 posiciones",
            int(FalloFinca::Codigo) },
        { "codigo con letra", "CdFin=0A1", "El Código de la Finca debe ser un número de 3 posiciones",
            int(FalloFinca::Codigo) },
        { "sin cuenta y sufijo malo", "CdCt=4202009;Sufijo=12",
            "No existe Cuenta de la Finca en Contabilidad", contable },
        { "cuenta nombre nulo", "CdCt=4202008", "Finca con Nombre Nulo en Contabilidad", contable },
        { "cuenta nombre vacio", "CdCt=4202007", "Finca con Nombre Vacio en Contabilidad", contable },
        { "sin seccion", "SeConFin=", "Indicar Sección Contable de la Finca", contable },
        { "seccion inexistente", "SeConFin=009", "Sección Contable de la Finca INEXISTENTE", contable },
        { "sin banco", "Banco=  ", "La Cuenta 4202001 no tiene Nombre Banco", banco },
        { "sin agencia", "DirAge=", "La Cuenta 4202001 no tiene Dirección Agencia Banco", banco },
        { "sin poblacion", "PobBco=", "La Cuenta 4202001 no tiene Población Agencia Banco", banco },
        { "ccc incompleto", "CCC3= ", "Indicar o Completar el CCC del Banco en la Cuenta 4202001", banco },
        // Only present: neither the digits nor the length of the pieces count.
        { "ccc digitos de control", "CCC2=46", "", int(FalloFinca::Ninguno) },
        { "ccc corto", "CCC3=020005133", "", int(FalloFinca::Ninguno) },
        { "ccc asteriscos", "CCC2=**", "", int(FalloFinca::Ninguno) },
        { "sin nif ordenante", "Nif0=", "Indicar o Completar el Nif de la Cuenta 4202001", banco },
        { "sin codigo direccion", "Nif3=", "", int(FalloFinca::Ninguno) },
        { "sufijo letras", "Sufijo=ABC", "El sufijo debe ser un número", eco },
        { "sufijo corto", "Sufijo=12", "El sufijo debe ser un número de 3 posiciones", eco },
        { "propietarios vacio", "NdPropi=", "Indicar el Nº de Propietarios o Locales", eco },
        { "propietarios cero", "NdPropi=0", "El Nº de Propietarios o Locales NO debe ser CERO", eco },
        { "propietarios negativo", "NdPropi=-3", "", int(FalloFinca::Ninguno) },
        { "periodo minuscula", "PeriLiq=m", "Periodo Liquidación: No es 'M', 'B', 'T', 'C', 'S' ni 'A'",
            eco },
        { "fase", "FaseLiq=LIQUIDA", "Fase Liquid. no es 'FRAHONOR', 'PRELIQ', 'LIQUID' ni 'CONTALIQ'", eco },
        { "honorarios vacio", "ToHonor=", "Indicar el Importe de los Honorarios", eco },
        { "honorarios cero", "ToHonor=0,00 ", "El Importe de los Honorarios NO debe ser CERO", eco },
        { "honorarios negativos", "ToHonor=5,00-", "", int(FalloFinca::Ninguno) },
        { "sin inicio", "FeIniLiq=__/__/____", "Indicar Fecha Inicial de la Liquidación", eco },
        { "inicio dia 2", "FeIniLiq=02/01/2024", "La Fecha Inicial del Periodo no empieza por UNO", eco },
        { "solo factura", "FeFraHono=31/03/2024",
            "Poner Fecha Final de Liquidación o quitar Fecha Fra.Honorarios", eco },
        { "solo final", "FeFinLiq=31/03/2024", "Poner Fecha Fra.Honorarios o quitar Fecha Final Liquidación",
            eco },
        { "final 28 de bisiesto", "FeFinLiq=28/02/2024;FeFraHono=28/02/2024",
            "La Fecha Final del Periodo no es Fin de Mes", eco },
        { "final 29 de bisiesto", "FeFinLiq=29/02/2024;FeFraHono=29/02/2024", "", int(FalloFinca::Ninguno) },
        { "final 30 de abril", "FeFinLiq=30/04/2024;FeFraHono=30/04/2024", "", int(FalloFinca::Ninguno) },
        { "inicio tras final", "FeIniLiq=01/05/2024;FeFinLiq=30/04/2024;FeFraHono=30/04/2024",
            "Fecha Inicial de Liquidación Posterior a Fecha Final", eco },
        { "final tras factura", "FeFinLiq=30/04/2024;FeFraHono=29/04/2024",
            "Fecha Fin Liquidación Posterior a Fecha Factura de Honorarios", eco },
        { "servicio vence hoy", "Servi3=ASCENSOR;VtoSrv3=" + hoyMas(0),
            "Vencida Linea 3. Modificar o Quitar el Vto", serv },
        { "servicio vence mañana", "Servi3=ASCENSOR;VtoSrv3=" + hoyMas(1), "", int(FalloFinca::Ninguno) },
        { "vencimiento sin servicio", "Servi2=LIMPIEZA;VtoSrv2=" + hoyMas(30) + ";VtoSrv3=" + hoyMas(30),
            "Si no hay Servicio, no hay Vencimiento", serv },
        { "dos lineas malas", "VtoSrv2=" + hoyMas(30) + ";Servi3=ASCENSOR;VtoSrv3=" + hoyMas(-1),
            "Si no hay Servicio, no hay Vencimiento", serv },
    };
}

} // namespace

void TstFunFinca::mensajes()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, false));
    QVERIFY(AltaCuentaFinca("4202001", "COMUNIDAD UNO"));
    // A null name and an empty one give different messages, so each needs its own account. Account
    // 4202009 and section 009 are not created, because their cases need them missing.
    QVERIFY(AltaCuentaFinca("4202008", QVariant()));
    QVERIFY(AltaCuentaFinca("4202007", ""));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));

    for (const CasoMensaje& c : casosMensajes()) {
        const QString caso = QString::fromUtf8(c.nombre);
        PantallaFinca p = pantallaValida();
        CuentaEnPantalla cu = cuentaValida();
        aplica(p, cu, c.cambios);
        // A failure inside aplica() does not stop this function by itself; going on would validate
        // a screen that was only partly changed.
        if (QTest::currentTestFailed())
            return;
        // The environment serves the whole loop, so the boxes of the previous case are cleared
        // before this one is counted.
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        // The account's label is written before any box is shown.
        QStringList rotulos;
        // Each label is kept with the number of boxes shown so far, so "0|" in front of the text
        // proves that the label was written before the box.
        const FalloFinca fallo = ValidaRegistroFinca(p, cu, [&](const QString& t) {
            rotulos << QString::number(e.cajas().cajas().size()) + "|" + t;
        });
        const QStringList textos = e.cajas().textos();
        QVERIFY2(int(fallo) == c.fallo, qPrintable(caso + ": " + QString::number(int(fallo))));
        // The whole list is compared, so a second message after the first fault would fail the
        // case.
        QVERIFY2(textos == (c.mensaje.isEmpty() ? QStringList() : QStringList { c.mensaje }),
            qPrintable(caso + ": " + textos.join(" | ")));
        // The label belongs to the account. Among the Contable failures, the two about the section
        // leave it untouched, and they are told apart by the word in their message.
        const bool deCuenta = c.fallo == int(FalloFinca::Contable) && !c.mensaje.contains("Sección");
        QVERIFY2(rotulos == (deCuenta ? QStringList { "0|" + c.mensaje } : QStringList()),
            qPrintable(caso + ": " + rotulos.join(" | ")));
        // For bank failures the text is compared above, but the title and style are not.
        if (!c.mensaje.isEmpty() && c.fallo != int(FalloFinca::Banco)) {
            // The checks' own messages are notices titled with their text.
            QVERIFY2(e.cajas().cajas().at(0).titulo == c.mensaje, qPrintable(caso));
            QVERIFY2(e.cajas().cajas().at(0).estilo == int(vbInformation), qPrintable(caso));
        }
    }
}

// The expected value is written with a decimal point and four decimals; an empty one means that
// the text must be refused.
void TstFunFinca::numerosRegionales_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor");
    QTest::newRow("entero") << "12"
                            << "12.0000";
    // The dot groups thousands and the comma marks decimals, so "1.234,5" is 1234.5.
    QTest::newRow("miles y decimales") << "1.234,5"
                                       << "1234.5000";
    QTest::newRow("mascara positiva") << "1.234,50 "
                                      << "1234.5000";
    QTest::newRow("mascara negativa") << "1.234,50-"
                                      << "-1234.5000";
    QTest::newRow("signo delante") << "-7"
                                   << "-7.0000";
    QTest::newRow("solo decimales") << ",5"
                                    << "0.5000";
    QTest::newRow("vacio") << ""
                           << "";
    QTest::newRow("letras") << "ABC"
                            << "";
    QTest::newRow("dos comas") << "1,2,3"
                               << "";
    // A dot with nothing before it is taken as the decimal sign.
    QTest::newRow("punto del teclado delante") << ".5"
                                               << "0.5000";
    // Without a comma the dot could mean thousands or decimals, and the text is refused instead of
    // being read as 2500 or 2.5.
    QTest::newRow("punto de millar sin coma") << "2.500"
                                              << "";
}

void TstFunFinca::numerosRegionales()
{
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    // A refused text gives an empty optional, turned into an empty string so that refusals and
    // values share one expected column.
    const auto i = LeeImporte(texto, 2);
    QCOMPARE(i ? i->texto() : QString(), valor);
}

void TstFunFinca::grabaTodoONada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, false));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaCuentaFinca("4202001", "COMUNIDAD UNO"));
    // Its name and bank differ from those of 4202001, so data of that account written over it
    // would show in the photo.
    QVERIFY(AltaCuentaFinca("4102001", "OTRO NOMBRE", "OTRO BANCO"));
    const Base d = DalVex();
    const QStringList antes = Foto(d, { "Cuenta" });

    // The accounts cannot be read once the row is written: nothing stays.
    QVERIFY(Ejecuta(d, "ALTER TABLE " + d.tabla("Cuenta") + " RENAME TO CuentaFuera"));
    e.cajas().ok();
    QCOMPARE(int(GrabaFinca(pantallaValida(), "4202001")), int(GrabacionFinca::Fallida));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    // The property's row must have been undone along with the failed save.
    QCOMPARE(Cuenta(Kum(), "Finca"), 0);
    // The table needs its name back before Foto() can read it, and the second half of the test
    // uses it too.
    QVERIFY(Ejecuta(d, "ALTER TABLE " + d.tabla("CuentaFuera") + " RENAME TO Cuenta"));
    QCOMPARE(Foto(d, { "Cuenta" }), antes);

    // Without the property's account the row is stored alone, after the message.
    e.cajas().limpia();
    e.cajas().ok();
    // Property 002 has no account 4202002, but the accounts table can be read again.
    PantallaFinca p = pantallaValida();
    p.CdFin = "002";
    // A missing account is not a failure that undoes the save: the result is SinCuenta, one
    // critical box is shown and the row of 002 stays, while the accounts remain as they were.
    QCOMPARE(int(GrabaFinca(p, "4202002")), int(GrabacionFinca::SinCuenta));
    QCOMPARE(e.cajas().textos(), QStringList { "¿Porqué no existe la Cuenta 4202002?" });
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("¿Porqué no existe la Cuenta 4202002?"));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbCritical));
    QCOMPARE(Cuenta(Kum(), "Finca", "CdFin = ?", { "002" }), 1);
    QCOMPARE(Foto(d, { "Cuenta" }), antes);
}

// The moc output is included after the class because Q_OBJECT is used in a .cpp and not in a
// header.
QTEST_MAIN(TstFunFinca)
#include "tst_funfinca.moc"
