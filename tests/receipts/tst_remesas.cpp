#include "LectorNorma19.h"
#include "PruebaRemesas.h"
#include "accounting/ConstantesDalVex.h"
#include "core/FunUbicaciones.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "receipts/HojaRecibosPreparados.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstRemesas : public QObject
{
    Q_OBJECT
private slots:
    void unidades_data();
    void unidades();
    void registrosDelFichero();
    void seleccion_data() { FilasMotor(); }
    void seleccion();
    void preparacionAnterior_data() { FilasMotor(); }
    void preparacionAnterior();
    void reunion_data() { FilasMotor(); }
    void reunion();
    void erroresDeFinca_data() { FilasMotor(); }
    void erroresDeFinca();
    void controlesDelSoporte_data();
    void controlesDelSoporte();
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
    void hoja();
};

namespace
{

const QString kCarita = QString(QChar(174));

DatosRemesa datos()
{
    DatosRemesa d;
    d.cdAs = "RM";
    d.cdCnt = "RM";
    d.feDoc = "31/03/2024";
    d.txCo = "COBRO RECIBO";
    d.nif = "S0000001H";
    d.sufijo = "000";
    d.entidad = "1234";
    d.oficina = "5678";
    d.vencimiento = "05/04/2024";
    d.fichero = "RB240331.CSB";
    return d;
}

QByteArray lee(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString rutaSoporte(const QString& nombre = "RB240331.CSB")
{
    return RutaLocal(CarpetaRemesas() + nombre);
}

// The six lines of the summary read, then "¿Lo recuerda?" answered Yes.
void respondeResumen(EntornoPrueba& e)
{
    e.cajas().aceptaAvisos();
    for (int i = 0; i < 6; ++i)
        e.cajas().ok();
    e.cajas().si();
}

// The gathering followed by the run, answering the summary.
FinRemesa remesa(EntornoPrueba& e, const DatosRemesa& d, QList<FilaRemesa>* filas = nullptr)
{
    QList<FilaRemesa> f;
    if (!BuscaRecibosPreparados(d.feDoc, f))
        return FinRemesa::Rechazada;
    OrdenaFilasParaSoporte(f);
    if (filas)
        *filas = f;
    respondeResumen(e);
    return EjecutaRemesa(d, f);
}

QStringList bases()
{
    return Foto(DalVex(), { "Movtos", "ContarDalVex", "SubCta24", "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "PreRbos" });
}

void engineYCaso(const QStringList& casos)
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const QString& c : casos) {
        QTest::newRow(qPrintable("sqlite " + c)) << int(Motor::SQLite) << c;
        QTest::newRow(qPrintable("postgres " + c)) << int(Motor::PostgreSQL) << c;
    }
}

} // namespace

void TstRemesas::unidades_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<qint64>("unidades"); // -1: not written
    QTest::newRow("cents") << "1,25" << qint64(125);
    QTest::newRow("half to even, down") << "0,025" << qint64(2);
    QTest::newRow("half to even, up") << "0,015" << qint64(2);
    QTest::newRow("largest") << "21474836,47" << qint64(2147483647);
    QTest::newRow("too large") << "21474836,48" << qint64(-1);
    QTest::newRow("negative") << "-0,01" << qint64(-1);
}

void TstRemesas::unidades()
{
    QFETCH(QString, importe);
    QFETCH(qint64, unidades);
    const auto u = UnidadesNorma19(*Importe::deTexto(importe), 2);
    QCOMPARE(u.value_or(-1), unidades);
}

// Two ordering parties, long texts cut, Windows-1252 letters.
void TstRemesas::registrosDelFichero()
{
    PresentadorNorma19 p { "S0000001H", "000", "ADMINISTRACIÓN DE FINCAS", "1234", "5678", QDate(2024, 3, 31),
        QDate(2024, 4, 5) };
    const QString largo = "PEÑA IBÁÑEZ, MARÍA DEL CARMEN Y OTROS COMUNEROS €";
    QList<ReciboNorma19> r {
        { "001", "005", "H12345678", "001", "COMUNIDAD UNO", "21000418450200051332", "REF005", largo,
            "21000418450200051332", "CUOTA@PISO 1", *Importe::deTexto("10,50") },
        { "001", "006", "H12345678", "001", "COMUNIDAD UNO", "21000418450200051332", "REF006", "ANA",
            "21000418450200051332", "CUOTA@PISO 2", *Importe::deTexto("0,50") },
        { "002", "001", "H87654321", "002", "COMUNIDAD DOS", "21000418450200051332", "REF001", "LUIS",
            "21000418450200051332", "CUOTA@", *Importe::deTexto("3") },
    };
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ResumenNorma19 s;
    QVERIFY(EscribeNorma19(b, nullptr, p, r, 2, s));
    const LectorNorma19 l(b.data());
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QStringList codigos;
    for (int i = 0; i < l.registros.size(); ++i)
        codigos << l.codigo(i);
    QCOMPARE(codigos.join(' '), QString("51 53 56 56 58 53 56 58 59"));
    QCOMPARE(l.campo(0, 17, 22), QByteArray("310324"));
    QCOMPARE(l.campo(0, 29, 68), QByteArray("ADMINISTRACI\xD3N DE FINCAS").leftJustified(40, ' '));
    QCOMPARE(l.campo(0, 89, 96), QByteArray("12345678"));
    QCOMPARE(l.campo(1, 23, 28), QByteArray("050424"));
    QCOMPARE(l.campo(1, 69, 88), QByteArray("21000418450200051332"));
    QCOMPARE(l.campo(2, 29, 68), Windows1252(largo.left(40)));
    QCOMPARE(l.campo(2, 29, 31), QByteArray("PE\xD1"));
    QCOMPARE(l.campo(2, 89, 98), QByteArray("0000001050"));
    QCOMPARE(l.campo(2, 99, 104), QByteArray("001   "));
    QCOMPARE(l.campo(2, 105, 114), QByteArray("005       "));
    QCOMPARE(l.campo(4, 89, 98), QByteArray("0000001100"));
    QCOMPARE(l.campo(5, 5, 16), QByteArray("H87654321002"));
    QCOMPARE(l.campo(5, 17, 28), QByteArray("310324050424"));
    QCOMPARE(l.campo(8, 69, 72), QByteArray("0002"));
    QCOMPARE(l.campo(8, 89, 98), QByteArray("0000001400"));
    QCOMPARE(Windows1252(QString::fromUtf8("€Œ☺")), QByteArray("\x80\x8C?"));
    QCOMPARE(s.registros, 9);
    QCOMPARE(s.ordenantes, 2);
}

// Owners 005 (bank, full data), 006 (bank, no holder nor account) and 007 (paid at
// the office): two rows, the second in error and unmarked.
void TstRemesas::seleccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPagador("001", "006", "", ""));
    QVERIFY(AltaPagador("001", "007", "EVA", CccValido(), "DA"));
    const qint32 r5 = AltaRecibo("001", "005", "12,30");
    QVERIFY(AltaRecibo("001", "006", "7") > 0);
    QVERIFY(AltaRecibo("001", "007", "8") > 0);
    QVERIFY(AltaRecibo("001", "005", "5", "O", "1%X") > 0); // another settlement
    CriteriosSelec c;
    c.cdFin = "001";
    c.cdDo = "LQ";
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::Ninguno);
    QList<FilaSelec> f;
    QVERIFY(BuscaRecibosDomiciliados(c, f));
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0][SelCodCta], QString("4302001005"));
    QCOMPARE(f[0][SelMarca], kCarita);
    QCOMPARE(f[0][SelImporte], QString("12,30 "));
    QCOMPARE(f[0][SelTitCta], QString("JUAN PEREZ"));
    QCOMPARE(f[1][SelError], QString("Cuenta de Pago sin Titular. Cuenta de Pago sin CCC. "));
    QCOMPARE(f[1][SelMarca], QString());
    QCOMPARE(TotalesSeleccion(f, 0), QString("Seleccionados 1 por 12,30  EUROS"));
    // The settlement prefix is a prefix: "%" matches nothing.
    c.cdDo = "%";
    e.cajas().aceptaAvisos();
    QList<FilaSelec> nada;
    QVERIFY(!BuscaRecibosDomiciliados(c, nada));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No existen Recibos con esos criterios"));
    QCOMPARE(GrabaRecibosPreparados(f, "T"), 1);
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "RcnoMvto", "TipLiq", "CdFin", "CdPro" }),
        QStringList { QString::number(r5) + "|T|001|005" });
}

// Three earlier rows: the question defaults to No, comes after the other checks, and
// only Yes drops them.
void TstRemesas::preparacionAnterior()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(AltaPreparado(i, "001", "005"));
    QVERIFY(AltaPreparado(9, "002", "005"));
    CriteriosSelec c;
    c.cdFin = "001";
    c.desde = "32/01/2024";
    e.cajas().aceptaAvisos();
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::Desde);
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar Fecha Inicial de los Recibos y/o Facturas" });
    c.desde = "__/__/____";
    const QString t = "Hay 3 Recibos Preparados Anteriormente";
    e.cajas().no();
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::CdFin);
    const Caja pregunta = e.cajas().cajas().at(1);
    QCOMPARE(pregunta.titulo, t);
    QCOMPARE(pregunta.estilo, vbYesNo + vbQuestion + vbDefaultButton2);
    QVERIFY(pregunta.texto.contains("Antes de Seguir, ¿Anula esa Preparacion?"));
    QCOMPARE(e.cajas().textos().last(), t);
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 4);
    e.cajas().si();
    QCOMPARE(ControlaCriteriosSeleccion(c), CampoSelec::Ninguno);
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "PreRbos", { "CdFin" }), QStringList { "002" });
}

// Two properties of two receipts: heading, receipts, a blank row, heading, receipts.
void TstRemesas::reunion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    for (const QString fin : { "002", "001" }) {
        QVERIFY(AltaFincaRemesa(fin));
        for (const QString pro : { "006", "005" }) {
            QVERIFY(AltaPagador(fin, pro, "TITULAR " + fin + pro));
            QVERIFY(AltaPreparado(AltaRecibo(fin, pro, "10"), fin, pro));
        }
    }
    QList<FilaRemesa> f;
    QVERIFY(BuscaRecibosPreparados("31/03/2024", f));
    QCOMPARE(f.size(), 7); // grid rows 1 to 7 under the title row: 8 rows
    QStringList tipos;
    for (const FilaRemesa& r : f)
        tipos << r[ColTipo] + r[ColCdFin] + r[ColCdPro];
    QCOMPARE(tipos, (QStringList { "F", "P001005", "P001006", "", "F", "P002005", "P002006" }));
    QCOMPARE(f[0][ColNombre], QString("COMUNIDAD 001"));
    QCOMPARE(f[0][ColRecno], QString("0"));
    QCOMPARE(f[1][ColMarca], kCarita);
    QCOMPARE(f[1][ColConcepto], QString("LIQUIDACION@PISO 005"));
    QCOMPARE(f[1][ColVto], QString("05/04/2024"));
    QCOMPARE(f[1][ColSufijoFin], QString("001"));
    QCOMPARE(f[1][ColReferBco], QString("REF005"));
    QCOMPARE(TotalesRemesa(f, 1), QString("Hay 2 Fincas con 4 Propietarios. Total Rbos 40,00  EUROS"));
}

// A property without its account, a suffix of two characters, a negative receipt.
void TstRemesas::erroresDeFinca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001", "12"));
    QVERIFY(AltaFincaRemesa("003"));
    QVERIFY(AltaFinca("002"));
    for (const QString fin : { "001", "002", "003" }) {
        QVERIFY(AltaPagador(fin, "005", "TITULAR"));
        QVERIFY(AltaPreparado(AltaRecibo(fin, "005", fin == "003" ? "-4" : "10"), fin, "005"));
    }
    QList<FilaRemesa> f;
    QVERIFY(BuscaRecibosPreparados("31/03/2024", f));
    QCOMPARE(f.size(), 8);
    QCOMPARE(f[0][ColError], QString("Sufijo con Long <> 3 "));
    QCOMPARE(f[1][ColError], QString("Errores en Finca "));
    QCOMPARE(f[1][ColTipo], QString("X"));
    QCOMPARE(f[3][ColNombre], QString("Finca Inexistente "));
    QCOMPARE(f[3][ColError], QString("Finca Inexistente "));
    QCOMPARE(f[4][ColError], QString("Errores en Finca "));
    QCOMPARE(f[4][ColNombreFin], QString("Finca Inexistente "));
    QCOMPARE(f[4][ColCccBcoFin], QString());
    QCOMPARE(f[7][ColError], QString("Importe Negativo "));
    QCOMPARE(f[7][ColMarca], QString());
    QCOMPARE(TotalesRemesa(f, 0), QString("Sufijo con Long <> 3 "));
}

void TstRemesas::controlesDelSoporte_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("foco");
    QTest::addColumn<QString>("texto");
    const QString nombre = "El nombre del fichero no debe llevar ':' ni '\\'";
    const struct {
        const char* fila;
        const char* campo;
        QString valor;
        CampoRemesa foco;
        QString texto;
    } casos[] = {
        { "suffix of two", "sufijo", "12", CampoRemesa::Sufijo, "El 'SUFIJO' del Presentador no tiene 3 posiciones" },
        { "unknown tax id", "nif", "X0000000X", CampoRemesa::Nif, "NIF Presentador Inexistente" },
        { "drive", "fichero", "A:RB.CSB", CampoRemesa::Fichero, nombre },
        { "folder", "fichero", "SUB\\RB.CSB", CampoRemesa::Fichero, nombre },
        { "parent", "fichero", "../RB.CSB", CampoRemesa::Fichero, nombre },
        { "control character", "fichero", QString("RB") + QChar(9) + ".CSB", CampoRemesa::Fichero, nombre },
        { "blank name", "fichero", "   ", CampoRemesa::Fichero, "Indicar Nombre Fichero del Soporte, tras " },
        { "8 days early", "vencimiento", "12/03/2009", CampoRemesa::Vencimiento, "Vencimiento Remesa anterior a 7 Dias" },
        { "7 days early", "vencimiento", "13/03/2009", CampoRemesa::Ninguno, "" },
        { "trimmed name", "fichero", "  RB.CSB ", CampoRemesa::Ninguno, "" },
    };
    for (const auto& c : casos)
        for (const Motor m : { Motor::SQLite, Motor::PostgreSQL })
            QTest::newRow(qPrintable(QString(m == Motor::SQLite ? "sqlite " : "postgres ") + c.fila))
                << int(m) << c.campo << c.valor << int(c.foco) << c.texto;
}

void TstRemesas::controlesDelSoporte()
{
    VELMOR_MOTOR();
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(int, foco);
    QFETCH(QString, texto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    DatosRemesa d = datos();
    d.feDoc = "20/03/2009";
    d.vencimiento = "20/03/2009";
    if (campo == "sufijo")
        d.sufijo = valor;
    else if (campo == "nif")
        d.nif = valor;
    else if (campo == "fichero")
        d.fichero = valor;
    else
        d.vencimiento = valor;
    e.cajas().aceptaAvisos();
    if (texto.startsWith("Vencimiento"))
        e.cajas().no(); // an early due date is not accepted
    QCOMPARE(int(ControlaDatosSoporte(d)), foco);
    if (texto.isEmpty()) {
        QVERIFY(e.cajas().cajas().isEmpty());
        QCOMPARE(e.cajas().pendientes(), 0);
        QCOMPARE(d.fichero, campo == "fichero" ? valor.trimmed() : QString("RB240331.CSB"));
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().cajas().first().titulo.startsWith(texto), qPrintable(e.cajas().cajas().first().titulo));
}

// 1,25 and 0,75 of one property: the file and its diskette copy, read back.
void TstRemesas::soporte()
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
    QCOMPARE(remesa(e, datos()), FinRemesa::Hecha);
    const QByteArray fichero = lee(rutaSoporte());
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
    QCOMPARE(lee(e.ruta("disquete/RB240331.CSB")), fichero);
    QCOMPARE(e.cajas().textos().mid(0, 7),
        (QStringList { "Hasta hacer 'Form' informativo ... Tomar NOTA:", "Hecho Soporte con los Siguientes Datos:",
            "Nº de Ordenantes: 1", "Total Importe Recibos 2,00", "Nº Domiciliaciones 2", "Nº Registros o Lineas: 6",
            "¿Lo recuerda?" }));
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "PreRbos"), 0);
    // No temporary file is left beside them.
    QCOMPARE(QDir(QFileInfo(rutaSoporte()).path()).entryList(QDir::Files), QStringList { "RB240331.CSB" });
}

// Nothing marked: records 51 and 59, nothing posted, PreRbos emptied.
void TstRemesas::sinMarcados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    QVERIFY(AltaFincaRemesa("001"));
    QVERIFY(AltaPagador("001", "005", "JUAN PEREZ"));
    QVERIFY(AltaPreparado(AltaRecibo("001", "005", "3"), "001", "005"));
    QList<FilaRemesa> f;
    QVERIFY(BuscaRecibosPreparados("31/03/2024", f));
    f[1][ColMarca].clear();
    const int movtos = Cuenta(DalVex(), "Movtos");
    respondeResumen(e);
    DatosRemesa d = datos();
    d.disquete = false;
    QCOMPARE(EjecutaRemesa(d, f), FinRemesa::Hecha);
    const LectorNorma19 l(lee(rutaSoporte()));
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
void TstRemesas::asiento()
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
    QCOMPARE(remesa(e, datos()), FinRemesa::Hecha);
    const Base d = DalVex();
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
    QCOMPARE(asientos.size(), 1); // one entry number
    QStringList cancelados = Filas(d, "Movtos", { "NdCancel", "EfCan" }, "CSiCan = 'C'");
    cancelados.removeDuplicates();
    QCOMPARE(cancelados.size(), 1);
    QCOMPARE(Cuenta(d, "Movtos", "CSiCan = 'C'"), 6);
    QVERIFY(cancelados.first().endsWith("|31/03/2024"));
    QCOMPARE(Filas(d, "Movtos", { "NdCancel" }, "CdAs = 'RM' AND DoH = 'D'"), QStringList { "<null>" });
    // The new movements are in the yearly sums.
    QVERIFY(Cuenta(d, "SubCta24", "CdCt = '5722007'") == 1);
}

void TstRemesas::bancoInexistente()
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
    const QStringList antes = bases();
    QCOMPARE(remesa(e, datos()), FinRemesa::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { "Cuenta Banco 5722009 de la Finca 002 INEXISTENTE" });
    QCOMPARE(bases(), antes);
    QVERIFY(!QFile::exists(rutaSoporte()));
}

void TstRemesas::fallos_data()
{
    engineYCaso({ "writer", "counter", "posting", "sums" });
}

// A failure in the writer, the counter or the posting leaves the bases, PreRbos and
// the folders as they were, and the semaphore green.
void TstRemesas::fallos()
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
    QFile anterior(rutaSoporte());
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("ANTERIOR");
    anterior.close();
    const Base d = DalVex();
    if (caso == "writer") {
        // The diskette drive maps under a file: its copy cannot be made.
        QFile f(e.ruta("fichero"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SaveSetting("Discos", "Unidades", "A", e.ruta("fichero/A"));
    } else if (caso == "counter") {
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'RM'"));
    } else if (caso == "posting") {
        QVERIFY(FallaInsercionMovtos(d, "TipoDoc", "NMOD"));
    } else {
        // The second property's bank debit fails after the first entry was posted.
        QVERIFY(FallaInsercionMovtos(d, "CdCt", "5722002"));
    }
    const QStringList antes = bases();
    const QStringList ficheros = Ficheros(e.carpeta());
    QVERIFY(remesa(e, datos()) != FinRemesa::Hecha);
    QCOMPARE(bases(), antes);
    QCOMPARE(Ficheros(e.carpeta()), ficheros);
    QCOMPARE(lee(rutaSoporte()), QByteArray("ANTERIOR"));
    QCOMPARE(Filas(d, "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
    QVERIFY(!e.cajas().textos().contains("Hecho Soporte con los Siguientes Datos:"));
    QVERIFY(e.cajas().cajas().last().estilo & (vbCritical | vbExclamation));
}

// Three marked rows of four: rows 7 to 9 and the totals in row 11.
void TstRemesas::hoja()
{
    ReiniciaConstantes();
    Constantes().DibujoCarita = kCarita;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    EntornoPrueba e;
    QList<FilaSelec> filas;
    const struct {
        const char* cta;
        const char* titular;
        const char* importe;
        bool marca;
    } datos[] = { { "4302001005", "JUAN", "1.234,50 ", true }, { "4302001006", "ANA", "7,00 ", false },
        { "4302001007", "LUIS", "0,25 ", true }, { "4302001008", "EVA", "10,00 ", true } };
    for (const auto& d : datos) {
        FilaSelec f(NumColsSelec);
        f[SelMarca] = d.marca ? kCarita : QString();
        f[SelCodCta] = d.cta;
        f[SelTitCta] = d.titular;
        f[SelCCC] = "00490001500000000001";
        f[SelImporte] = d.importe;
        filas << f;
    }
    const QString fichero = e.ruta("frmSelecRbosBanco.xlsx");
    QString error;
    QVERIFY2(EscribeHojaRecibosPreparados(fichero, filas, QDate(2024, 3, 31), &error), qPrintable(error));
    const char* script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['frmSelecRbosBanco']
print(json.dumps({c: ws[c].value for c in ['B1','B5','D5','F5','H5','B7','D7','F7','H7','B8','B9','H9','D10','D11','H11']}))
)";
    QProcess p;
    p.start("/usr/bin/python3", { "-c", script, fichero });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonObject c = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QCOMPARE(c["B1"].toString(), QString("Recibos Preparados el 31/03/2024, para enviar al Banco"));
    QCOMPARE(c["D5"].toString(), QString("Titular Cuenta Pago Recibo"));
    QCOMPARE(c["B7"].toString(), QString("4302001005"));
    QCOMPARE(c["F7"].toString(), QString("00490001500000000001"));
    QCOMPARE(c["H7"].toDouble(), 1234.5);
    QCOMPARE(c["B8"].toString(), QString("4302001007"));
    QCOMPARE(c["B9"].toString(), QString("4302001008"));
    QCOMPARE(c["H9"].toDouble(), 10.0);
    QVERIFY(c["D10"].isNull());
    QCOMPARE(c["D11"].toString(), QString("Suma de los 3 Recibos Preparados"));
    QCOMPARE(c["H11"].toDouble(), 1244.75);
    QCOMPARE(QDir(e.carpeta()).entryList(QDir::Files), QStringList { "frmSelecRbosBanco.xlsx" });
}

QTEST_MAIN(TstRemesas)
#include "tst_remesas.moc"
