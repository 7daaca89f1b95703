#include "CuentaSentencias.h"
#include "LectorNorma19.h"
#include "PruebaRemesas.h"
#include "accounting/ConstantesDalVex.h"
#include "core/FunUbicaciones.h"
#include "receipts/FunConfecDkBanco.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The remittance run: the file and its copy, the entries, and what a failure leaves.
class TstContaRemesa : public QObject
{
    Q_OBJECT
private slots:
    void soporte_data() { FilasMotor(); }
    void soporte();
    void sinMarcados_data() { FilasMotor(); }
    void sinMarcados();
    void asiento_data() { FilasMotor(); }
    void asiento();
    void bancoInexistente_data() { FilasMotor(); }
    void bancoInexistente();
    void fallos_data();
    void fallos();
    void cambiosDeOtroPuesto_data();
    void cambiosDeOtroPuesto();
    void privadoYSinRestos_data() { FilasMotor(); }
    void privadoYSinRestos();
    void sentenciasPorRecibo_data() { FilasMotor(); }
    void sentenciasPorRecibo();
    void sentenciasPorFinca_data() { FilasMotor(); }
    void sentenciasPorFinca();
    void recnosExplicitos_data() { FilasMotor(); }
    void recnosExplicitos();
};

// 1,25 and 0,75 of one property: the file and its diskette copy, read back.
void TstContaRemesa::soporte()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPagador("001", "006", "ANA ROS"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "006", "0,75"), "001", "006"));
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    const QByteArray fichero = LeeFichero(RutaSoporte());
    const LectorNorma19 l(fichero);
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(fichero.size(), 6 * 164);
    QCOMPARE(l.campo(2, 89, 98), QByteArray("0000000125"));
    QCOMPARE(l.campo(3, 89, 98), QByteArray("0000000075"));
    QCOMPARE(l.campo(4, 89, 98), QByteArray("0000000200"));
    QCOMPARE(l.campo(4, 105, 114), QByteArray("0000000002"));
    QCOMPARE(l.campo(4, 115, 124), QByteArray("0000000004"));
    QCOMPARE(l.campo(5, 69, 72), QByteArray("0001"));
    QCOMPARE(l.campo(5, 89, 98), QByteArray("0000000200"));
    QCOMPARE(l.campo(5, 105, 114), QByteArray("0000000002"));
    QCOMPARE(l.campo(5, 115, 124), QByteArray("0000000006"));
    QCOMPARE(l.campo(1, 97, 98), QByteArray("01"));
    QCOMPARE(l.campo(0, 5, 16), QByteArray("S0000001H000"));
    QCOMPARE(l.campo(0, 29, 68), QByteArray("ADMINISTRADOR SL").leftJustified(40, ' '));
    QCOMPARE(l.campo(2, 17, 28), QByteArray("REF005      "));
    QCOMPARE(l.campo(2, 115, 154), QByteArray("LIQUIDACION@PISO 005").leftJustified(40, ' '));
    QCOMPARE(LeeFichero(e.ruta("disquete/RB240331.CSB")), fichero);
    // One box a line, each its own title, then the question, No by default.
    const QStringList lineas { "Hasta hacer 'Form' informativo ... Tomar NOTA:", "Hecho Soporte con los Siguientes Datos:",
        "Nº de Ordenantes: 1", "Total Importe Recibos 2,00 ", "Nº Domiciliaciones 2", "Nº Registros o Lineas: 6",
        "¿Lo recuerda?" };
    QCOMPARE(e.cajas().cajas().size(), lineas.size());
    for (int i = 0; i < lineas.size(); ++i) {
        const Caja& c = e.cajas().cajas().at(i);
        QCOMPARE(c.titulo, lineas[i]);
        QCOMPARE(c.texto, SaltosDeLinea(6) + lineas[i] + SaltosDeLinea(5));
        QCOMPARE(c.estilo, i < 6 ? int(vbInformation) : vbYesNo + vbQuestion + vbDefaultButton2);
    }
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    // No temporary file is left beside them.
    QCOMPARE(QDir(QFileInfo(RutaSoporte()).path()).entryList(QDir::Files), QStringList { "RB240331.CSB" });
}

// Nothing marked: records 51 and 59, nothing posted, PreRbos emptied.
void TstContaRemesa::sinMarcados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "3"), "001", "005"));
    QList<FilaRemesa> f;
    DatosRemesa d = DatosDePrueba();
    QVERIFY(BuscaRecibosPreparados(d.feDoc, f, d.preparados));
    f[1][ColMarca].clear();
    const int movtos = Cuenta(DalVex(), "Movtos");
    RespondeResumen(e);
    d.disquete = false;
    QCOMPARE(EjecutaRemesa(d, f), FinRemesa::Hecha);
    const LectorNorma19 l(LeeFichero(RutaSoporte()));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.registros.size(), 2);
    QCOMPARE(l.codigo(0) + l.codigo(1), QByteArray("5159"));
    QCOMPARE(l.campo(1, 115, 124), QByteArray("0000000002"));
    QCOMPARE(Cuenta(DalVex(), "Movtos"), movtos);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    QVERIFY(!QFile::exists(e.ruta("disquete/RB240331.CSB")));
}

// 10,00, 20,00 and 30,00: three credits cancelled with their receipts under one
// cancellation number, and the pending bank debit.
void TstContaRemesa::asiento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001", "001", "007"));
    QList<qint32> recibos;
    for (const QString pro : { "005", "006", "007" }) {
        QVERIFY(AltaPagador("001", pro, "TITULAR " + pro));
        recibos << AltaRecibo("001", pro, QString::number(pro.toInt() * 10 - 40));
        QVERIFY(AltaPreparado(recibos.last(), "001", pro));
    }
    const Base d = DalVex();
    // The entry counter past six digits: the entry takes the next whole number.
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'AS'"));
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    const QStringList campos { "OrdAsto", "CdCt", "DoH", "CSiCan", "TipVto", "TipoDoc", "TxCo", "CdSe", "CdDo",
        "EstaHecho", "Vto" };
    QCOMPARE(Filas(d, "Movtos", campos, "CdAs = 'RM'"),
        (QStringList { "1|4302001005|H|C|RM|N19|COBRO RECIBO|007|RM000001|S|05/04/2024",
            "2|4302001006|H|C|RM|N19|COBRO RECIBO|007|RM000001|S|05/04/2024",
            "3|4302001007|H|C|RM|N19|COBRO RECIBO|007|RM000001|S|05/04/2024",
            "4|5722007|D|P|V|NMOD|Norma 19: 3 Efectos|007|RM000001|N|05/04/2024" }));
    QList<Importe> importes;
    for (auto q = Consulta(d, "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdAs = 'RM' ORDER BY OrdAsto"); q && q->next();)
        importes << ImporteDe(q->value(0));
    QCOMPARE(importes, (QList<Importe> { Importe::deEntero(10), Importe::deEntero(20), Importe::deEntero(30), Importe::deEntero(60) }));
    QStringList asientos = Filas(d, "Movtos", { "NdAs" }, "CdAs = 'RM'");
    asientos.removeDuplicates();
    QCOMPARE(asientos, QStringList { "1000000" }); // one entry number
    QStringList cancelados = Filas(d, "Movtos", { "NdCancel", "EfCan" }, "CSiCan = 'C'");
    cancelados.removeDuplicates();
    QCOMPARE(cancelados.size(), 1);
    QCOMPARE(Cuenta(d, "Movtos", "CSiCan = 'C'"), 6);
    QVERIFY(cancelados.first().endsWith("|31/03/2024"));
    QCOMPARE(Filas(d, "Movtos", { "NdCancel" }, "CdAs = 'RM' AND DoH = 'D'"), QStringList { "<null>" });
    // The new movements are in the yearly sums.
    QVERIFY(Cuenta(d, "SubCta24", "CdCt = '5722007'") == 1);
}

void TstContaRemesa::bancoInexistente()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaFincaRemesa("002", "001", "009"));
    QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '5722009'"));
    for (const QString fin : { "001", "002" }) {
        QVERIFY(AltaPagador(fin, "005", "TITULAR"));
        QVERIFY(AltaPreparado(AltaRecibo(fin, "005", "10"), fin, "005"));
    }
    const QStringList antes = Bases();
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { "Cuenta Banco 5722009 de la Finca 002 INEXISTENTE" });
    QCOMPARE(Bases(), antes);
    QVERIFY(!QFile::exists(RutaSoporte()));
}

void TstContaRemesa::fallos_data()
{
    MotorYCaso({ "writer", "counter", "entry counter", "posting", "sums" });
}

// A failure in the writer, the counter or the posting leaves the bases, PreRbos and
// the folders as they were, and the semaphore green.
void TstContaRemesa::fallos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaFincaRemesa("002", "002", "002"));
    for (const QString fin : { "001", "002" }) {
        QVERIFY(AltaPagador(fin, "005", "TITULAR"));
        QVERIFY(AltaPreparado(AltaRecibo(fin, "005", "10"), fin, "005"));
    }
    // An earlier file of the same name stays as it was.
    QVERIFY(CREADIR(CarpetaRemesas()));
    QFile anterior(RutaSoporte());
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("ANTERIOR");
    anterior.close();
    const Base d = DalVex();
    DatosRemesa datos = DatosDePrueba();
    if (caso == "writer") {
        // The diskette drive maps under a file: its copy cannot be made.
        QFile f(e.ruta("fichero"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SaveSetting("Discos", "Unidades", "A", e.ruta("fichero/A"));
    } else if (caso == "counter") {
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'RM'"));
    } else if (caso == "entry counter") {
        // The entry counter numbers the documents too: the second code would not fit.
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999996 WHERE CdCnt = 'AS'"));
        datos.cdCnt = "AS";
    } else if (caso == "posting") {
        QVERIFY(FallaInsercionMovtos(d, "TipoDoc", "NMOD"));
    } else {
        // The second property's bank debit fails after the first entry was posted.
        QVERIFY(FallaInsercionMovtos(d, "CdCt", "5722002"));
    }
    const QStringList antes = Bases();
    const QStringList ficheros = Ficheros(e.carpeta());
    QVERIFY(Remesa(e, datos, nullptr, false) != FinRemesa::Hecha);
    QCOMPARE(Bases(), antes);
    if (caso == "entry counter")
        QVERIFY2(e.cajas().textos().contains("El contador AS ha llegado al Nº 999997,\r\ny no le quedan números de 6 cifras."),
            qPrintable(e.cajas().textos().join(" / ")));
    QCOMPARE(Ficheros(e.carpeta()), ficheros);
    QCOMPARE(LeeFichero(RutaSoporte()), QByteArray("ANTERIOR"));
    QCOMPARE(Filas(d, "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
    QVERIFY(e.cajas().textos().filter("Hecho Soporte").isEmpty());
    QVERIFY(e.cajas().cajas().last().estilo & (vbCritical | vbExclamation));
}

void TstContaRemesa::cambiosDeOtroPuesto_data()
{
    MotorYCaso({ "cancelado", "preparado dos veces", "ya remesado", "importe cambiado", "cancelado al contabilizar",
        "preparado después" });
}

// What another workstation did between the gathering and the run: a receipt cancelled
// stays out of the file and the entry and is named in the summary, one prepared twice
// is charged once, a run already posted, an amount changed or a receipt cancelled
// while the run posts is refused with nothing written, naming the receipt; one handed
// over after the gathering stays prepared for the next run.
void TstContaRemesa::cambiosDeOtroPuesto()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QList<qint32> recibos;
    for (const QString pro : { "005", "006" }) {
        QVERIFY(AltaPagador("001", pro, "TITULAR " + pro));
        recibos << AltaRecibo("001", pro, pro == "005" ? "10" : "20");
        QVERIFY(AltaPreparado(recibos.last(), "001", pro));
    }
    if (caso == "preparado dos veces")
        QVERIFY(AltaPreparado(recibos.first(), "001", "005"));
    DatosRemesa d = DatosDePrueba();
    QList<FilaRemesa> filas;
    QVERIFY(BuscaRecibosPreparados(d.feDoc, filas, d.preparados));
    OrdenaFilasParaSoporte(filas);
    const Base b = DalVex();
    const Base liq = Estado().DaoBaseLiqDeFin;
    QString rechazo;
    if (caso == "cancelado") {
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Movtos") + " SET CSiCan = 'C', EfCan = ?, NdCancel = 77 WHERE RECNO = ?",
            { QDate(2024, 3, 20), recibos.first() }));
    } else if (caso == "ya remesado") {
        QVERIFY(Ejecuta(liq, "DELETE FROM " + liq.tabla("PreRbos")));
        rechazo = "La Remesa ya ha sido contabilizada por otro puesto";
    } else if (caso == "importe cambiado") {
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Movtos") + " SET Pts = 11 WHERE RECNO = ?", { recibos.first() }));
        rechazo = "El Recibo <4302001005 / LQ000001: 11,00> ha cambiado en otro puesto: vuelva a buscar los Recibos";
    } else if (caso == "cancelado al contabilizar") {
        // Cancelled after the run's check, as the entry is numbered.
        QVERIFY(CancelaAlNumerar(b, recibos.first()));
        rechazo = "El Recibo <4302001005 / LQ000001: 10,00> ha cambiado en otro puesto: vuelva a buscar los Recibos";
    }
    qint32 despues = 0;
    if (caso == "preparado después") {
        QVERIFY(AltaPagador("001", "007", "TITULAR 007"));
        despues = AltaRecibo("001", "007", "30");
        QVERIFY(AltaPreparado(despues, "001", "007"));
    }
    if (!rechazo.isEmpty()) {
        const QStringList antes = Bases();
        e.cajas().aceptaAvisos();
        QCOMPARE(EjecutaRemesa(d, filas), FinRemesa::Rechazada);
        QCOMPARE(e.cajas().textos(), QStringList { rechazo + "\r\n\r\nNo se ha grabado la Remesa" });
        QCOMPARE(Bases(), antes);
        QVERIFY(!QFile::exists(RutaSoporte()));
        return;
    }
    const bool cancelado = caso == "cancelado";
    RespondeResumen(e, cancelado ? 7 : 6);
    QCOMPARE(EjecutaRemesa(d, filas), FinRemesa::Hecha);
    const LectorNorma19 l(LeeFichero(RutaSoporte()));
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    // The summary names the receipt left out.
    QCOMPARE(e.cajas().textos().mid(4, 2),
        (QStringList { "Nº Domiciliaciones " + QString(cancelado ? "1" : "2"),
            "Nº Registros o Lineas: " + QString(cancelado ? "5" : "6") }));
    QStringList resumen;
    if (cancelado)
        resumen << "Recibos no Remesados, cancelados en otro puesto: 1\r\n4302001005 / LQ000001: 10,00";
    QCOMPARE(e.cajas().textos().mid(6).size(), resumen.size() + 1);
    QCOMPARE(e.cajas().textos().mid(6, resumen.size()), resumen);
    QCOMPARE(e.cajas().textos().last(), QString("¿Lo recuerda?"));
    // One receipt in the file when the other was cancelled, else both, once each.
    QCOMPARE(LeeFichero(RutaSoporte()).size(), (cancelado ? 5 : 6) * 164);
    QCOMPARE(l.campo(cancelado ? 3 : 4, 89, 98), QByteArray(cancelado ? "0000002000" : "0000003000"));
    QCOMPARE(Filas(b, "Movtos", { "CdCt", "DoH" }, "CdAs = 'RM'"),
        cancelado ? (QStringList { "4302001006|H", "5722001|D" })
                  : (QStringList { "4302001005|H", "4302001006|H", "5722001|D" }));
    if (cancelado)
        QCOMPARE(Filas(b, "Movtos", { "NdCancel", "EfCan" }, "RECNO = ?", { recibos.first() }),
            QStringList { "77|20/03/2024" });
    QCOMPARE(Filas(liq, "PreRbos", { "RcnoMvto" }), despues ? QStringList { QString::number(despues) } : QStringList());
}

// The file and its copy are for their owner only; temporary files left by sessions
// that no longer run are removed, one of a running session stays.
void TstContaRemesa::privadoYSinRestos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    QVERIFY(CREADIR(CarpetaRemesas()));
    const QString carpeta = QFileInfo(RutaSoporte()).path();
    const QString muerta = motor == Motor::SQLite ? QString(32, '0') : QString("123457");
    const QString viva = "RB240101.CSB.velmor-" + s.sesion().testigo();
    for (const QString& n : { QString("RB240331.CSB.velmor-4242"), "RB240330.CSB.velmor-" + muerta, viva }) {
        QFile f(carpeta + "/" + n);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ES12 3456 7890");
    }
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), (QStringList { "RB240101.CSB.velmor-" + s.sesion().testigo(), "RB240331.CSB" }));
    const auto abiertos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& f : { RutaSoporte(), e.ruta("disquete/RB240331.CSB") }) {
        QVERIFY2(QFile::exists(f), qPrintable(f));
        QCOMPARE(QFile::permissions(f) & abiertos, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(f) & QFileDevice::ReadOwner);
    }
}

// The run writes by set: twice the receipts of the same properties and owners cost
// no more statements on the server, and on the embedded engine no more than the
// few rows each insert statement takes.
void TstContaRemesa::sentenciasPorRecibo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    const int porFinca = 10;
    for (const QString fin : { "001", "002" }) {
        QVERIFY(AltaFincaRemesa(fin, "001", fin));
        for (int p = 1; p <= porFinca; ++p)
            QVERIFY(AltaPagador(fin, QString("%1").arg(p, 3, 10, QChar('0')), "TITULAR"));
    }
    // Each owner's receipts, prepared; then the run, its statements counted.
    const auto corre = [&](int porPropietario, int& sentencias) {
        for (const QString fin : { "001", "002" })
            for (int p = 1; p <= porFinca; ++p)
                for (int r = 0; r < porPropietario; ++r) {
                    const QString pro = QString("%1").arg(p, 3, 10, QChar('0'));
                    if (!AltaPreparado(AltaRecibo(fin, pro, QString::number(p + r)), fin, pro))
                        return false;
                }
        QList<FilaRemesa> f;
        DatosRemesa d = DatosDePrueba();
        if (!BuscaRecibosPreparados(d.feDoc, f, d.preparados))
            return false;
        OrdenaFilasParaSoporte(f);
        RespondeResumen(e);
        d.disquete = false;
        CuentaSentencias cs(DalVex());
        const bool hecha = EjecutaRemesa(d, f) == FinRemesa::Hecha;
        sentencias = cs.cuenta();
        return hecha;
    };
    int primera = 0, una = 0, dos = 0;
    // The first run makes the cancellation counter and the sums rows.
    QVERIFY(corre(1, primera));
    QVERIFY(corre(1, una));
    QVERIFY(corre(2, dos));
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'RM'"), 4 * (porFinca + 1) + 2 * (2 * porFinca + 1));
    const int margen = motor == Motor::SQLite ? 2 * porFinca / 4 : 0;
    QVERIFY2(dos <= una + margen,
        qPrintable(QString("%1 receipts: %2, %3 receipts: %4")
                       .arg(2 * porFinca)
                       .arg(una)
                       .arg(4 * porFinca)
                       .arg(dos)));
}

// Neither the gathering nor the run costs a statement more on the server for twice
// the properties (the counters are drawn once a run, the properties read at once).
void TstContaRemesa::sentenciasPorFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    const QStringList fincas { "001", "002", "003", "004", "005", "006", "007", "008", "009", "010" };
    const int porFinca = 3;
    for (const QString& fin : fincas) {
        QVERIFY(AltaFincaRemesa(fin, "001", fin));
        for (int p = 1; p <= porFinca; ++p)
            QVERIFY(AltaPagador(fin, QString("%1").arg(p, 3, 10, QChar('0')), "TITULAR"));
    }
    const auto corre = [&](const QStringList& cuales, int& reunir, int& remesa) {
        for (const QString& fin : cuales)
            for (int p = 1; p <= porFinca; ++p) {
                const QString pro = QString("%1").arg(p, 3, 10, QChar('0'));
                if (!AltaPreparado(AltaRecibo(fin, pro, QString::number(p)), fin, pro))
                    return false;
            }
        QList<FilaRemesa> f;
        DatosRemesa d = DatosDePrueba();
        CuentaSentencias cr(DalVex());
        if (!BuscaRecibosPreparados(d.feDoc, f, d.preparados))
            return false;
        reunir = cr.cuenta();
        OrdenaFilasParaSoporte(f);
        RespondeResumen(e);
        d.disquete = false;
        CuentaSentencias cs(DalVex());
        const bool hecha = EjecutaRemesa(d, f) == FinRemesa::Hecha;
        remesa = cs.cuenta();
        return hecha;
    };
    int r0 = 0, s0 = 0, r1 = 0, s1 = 0, r2 = 0, s2 = 0;
    // The first run makes the cancellation counter.
    QVERIFY(corre(fincas.mid(0, 1), r0, s0));
    QVERIFY(corre(fincas.mid(1, 3), r1, s1));
    QVERIFY(corre(fincas.mid(4, 6), r2, s2));
    const int margen = motor == Motor::SQLite ? 3 * porFinca : 0;
    QVERIFY2(r2 <= r1, qPrintable(QString("gathering: 3 properties %1, 6 properties %2").arg(r1).arg(r2)));
    QVERIFY2(s2 <= s1 + margen, qPrintable(QString("run: 3 properties %1, 6 properties %2").arg(s1).arg(s2)));
}

// A base whose movements were loaded with their own Recnos, beyond the server's
// sequence: the remittance still posts, its lines in the sums.
void TstContaRemesa::recnosExplicitos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "1,25"), "001", "005"));
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Movtos") + " (RECNO, CdCt, Pts, DoH, CSiCan) VALUES (900000, '5722001', 1, 'D', 'C')"));
    QCOMPARE(Remesa(e, DatosDePrueba()), FinRemesa::Hecha);
    QCOMPARE(Filas(d, "Movtos", { "CdCt", "DoH" }, "CdAs = 'RM'"), (QStringList { "4302001005|H", "5722001|D" }));
    QCOMPARE(Cuenta(d, "SubCta24", "CdCt = '5722001'"), 1);
}

QTEST_MAIN(TstContaRemesa)
#include "tst_contaremesa.moc"
