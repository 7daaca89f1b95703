/*
 * Checks the rule that decides whether an entry code may be used on a date around the change to
 * the 2008 chart of accounts. Each data row gives the chart, the code, the working year, the date,
 * two migration flags and the start of the current year, with the verdict and the exact messages
 * expected. The single test body turns a row into a DatosAjusteApertura, calls CtrlCdAsAjusAper08
 * and compares both the answer and the boxes shown.
 */
#include "EntornoPrueba.h"
#include "accounting/FunAjusteApertura.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstAjusteApertura : public QObject
{
    Q_OBJECT
private slots:
    void reglas_data();
    void reglas();
};

void TstAjusteApertura::reglas_data()
{
    QTest::addColumn<bool>("planViejo");
    QTest::addColumn<QString>("cdAs");
    QTest::addColumn<QString>("ejer");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("traspasado");
    QTest::addColumn<QString>("prohibe");
    QTest::addColumn<QString>("inicioActu"); // first day of the current year; open years 07/08 unless told
    QTest::addColumn<bool>("permite");
    QTest::addColumn<QStringList>("mensajes");

    const QString ini08 = "01/01/2008";
    const QStringList ninguno;
    // The day allowed is the one before the current year starts: 01/01/2008 gives 31/12/2007.
    const QString soloFecha = "Asiento para usar SOLO CON FECHA «31/12/2007»";
    const QString soloEn07 = "Asiento Ajuste Apertura 2008, SOLO EN EJERCICIO «07»";
    const QString soloAjustes = "En el Ejercicio Anterior, SOLO Asiento de Ajustes";
    // Two separate boxes, expected in this order, because the whole list of texts is compared.
    const QStringList definitivo = { "El traspaso al nuevo plan se considero definitivo, por lo tanto ...",
        "... «NO SE PUEDE MODIFICAR EL 07»" };
    const QString yaTransformo
        = "Ya se TRANSFORMO al Plan 08. En el Ejercicio Actual, contabilizar en SOLO con «DalVex»";
    const QString noFecha = "2º Parámetro en función «CtrlCdAsAjusAper08» no es una fecha lógica";

    // 2008 chart.
    QTest::newRow("08/@@ ultimo dia") << false << "@@" << "07" << "31/12/2007" << "N" << "N" << ini08 << true << ninguno;
    // The two migration flags make no difference to code @@ on the right day.
    QTest::newRow("08/@@ ultimo dia, flags S") << false << "@@" << "07" << "31/12/2007" << "S" << "S" << ini08 << true
                                              << ninguno;
    // One day short of the year's end is refused.
    QTest::newRow("08/@@ otro dia") << false << "@@" << "07" << "30/12/2007" << "N" << "N" << ini08 << false
                                    << QStringList { soloFecha };
    // The date is the right one, but the working year is 08 instead of 07, and the message is
    // about the year.
    QTest::newRow("08/@@ en 08") << false << "@@" << "08" << "31/12/2007" << "N" << "N" << ini08 << false
                                 << QStringList { soloEn07 };
    // With the current year starting on 01/01/2007 the previous one is 06, so 07 is no longer the
    // previous year and the code is refused.
    QTest::newRow("08/@@ 07 no anterior") << false << "@@" << "07" << "31/12/2007" << "N" << "N" << "01/01/2007"
                                          << false << QStringList { "Asiento Ajustes: Situarse en el Ejercicio Anterior" };
    // A fiscal year that starts in July: the day before 01/07/2008 is 30/06/2008, and the previous
    // year is still 07.
    QTest::newRow("08/@@ ejercicio de julio") << false << "@@" << "07" << "30/06/2008" << "N" << "N" << "01/07/2008"
                                              << true << ninguno;
    // Once the books are transferred, year 07 accepts only the adjustment entry; the next two rows
    // show that without the transfer, or in 08, other codes pass.
    QTest::newRow("08/otra 07 traspasado") << false << "AS" << "07" << "15/03/2007" << "S" << "N" << ini08 << false
                                           << QStringList { soloAjustes };
    QTest::newRow("08/otra 07 sin traspaso") << false << "AS" << "07" << "15/03/2007" << "N" << "N" << ini08 << true
                                             << ninguno;
    QTest::newRow("08/otra 08 traspasado") << false << "AS" << "08" << "15/03/2008" << "S" << "N" << ini08 << true
                                           << ninguno;
    // Here 09 is the previous year and the books are transferred, yet the entry passes: the
    // restriction belongs to year 07, not to whichever year comes before the current one.
    QTest::newRow("08/otra en 2010") << false << "AS" << "09" << "15/03/2009" << "S" << "N" << "01/01/2010" << true
                                     << ninguno;
    QTest::newRow("08/fecha no logica") << false << "@@" << "07" << "32/12/2007" << "N" << "N" << ini08 << false
                                        << QStringList { noFecha };

    // 1990 chart.
    QTest::newRow("07/otra antes") << true << "AS" << "07" << "31/12/2007" << "S" << "N" << ini08 << true << ninguno;
    // In the old chart the transfer closes the current year, while the row before it shows
    // 31/12/2007 still accepted.
    QTest::newRow("07/otra en el actual") << true << "AS" << "08" << "02/01/2008" << "S" << "N" << ini08 << false
                                          << QStringList { yaTransformo };
    QTest::newRow("07/otra sin traspaso") << true << "AS" << "08" << "02/01/2008" << "N" << "N" << ini08 << true
                                          << ninguno;
    QTest::newRow("07/@@") << true << "@@" << "07" << "31/12/2007" << "N" << "N" << ini08 << false
                           << QStringList { "El CdAs «@@» solo se puede usar con el «DalVex»" };
    QTest::newRow("07/definitivo") << true << "AS" << "07" << "31/12/2007" << "S" << "S" << ini08 << false
                                   << definitivo;
    // "xx" is no date, yet the messages are those of the final transfer: that flag is looked at
    // before the date. The next row, with the flag off, gets the date message.
    QTest::newRow("07/definitivo antes que la fecha") << true << "AS" << "07" << "xx" << "S" << "S" << ini08 << false
                                                      << definitivo;
    QTest::newRow("07/fecha no logica") << true << "AS" << "07" << "xx" << "S" << "N" << ini08 << false
                                        << QStringList { noFecha };
}

void TstAjusteApertura::reglas()
{
    QFETCH(bool, planViejo);
    QFETCH(QString, cdAs);
    QFETCH(QString, ejer);
    QFETCH(QString, fecha);
    QFETCH(QString, traspasado);
    QFETCH(QString, prohibe);
    QFETCH(QString, inicioActu);
    QFETCH(bool, permite);
    QFETCH(QStringList, mensajes);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    // Set after EntornoPrueba is built; rows of the 2008 chart run with the program name left as
    // it is.
    if (planViejo)
        Estado().NombrePrograma = "velmor07";
    DatosAjusteApertura d;
    d.TraspasadoPlan07 = traspasado;
    d.ProhibeApertura08 = prohibe;
    d.EjerDeTrabajo = ejer;
    d.FechaIniEjerActu = inicioActu;
    // The previous year comes from the start date: "01/01/2008" gives 2008 - 1 = 2007, then "07".
    d.AnnoEjerAnte = QString::number(inicioActu.right(4).toInt() - 1).right(2);
    QCOMPARE(CtrlCdAsAjusAper08(cdAs, fecha, d), permite);
    QCOMPARE(e.cajas().textos(), mensajes);
    // Each message must be an information box whose title is its own text without surrounding
    // blanks. A row with no messages skips the loop.
    for (const Caja& c : e.cajas().cajas()) {
        QCOMPARE(c.estilo, int(vbInformation));
        QCOMPARE(c.titulo, c.texto.trimmed());
    }
}

QTEST_MAIN(TstAjusteApertura)
#include "tst_ajusteapertura.moc"
