#include "PruebaImpreLiquid.h"
#include "layouts/EscribePdf.h"
#include "layouts/TallerPdf.h"

#include <QDir>
#include <QProcess>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The pages of a PDF as pdftotext -bbox gives them (the document's dates left out).
QString cajasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype i = html.indexOf(QStringLiteral("<doc>"));
    return i < 0 ? QString() : html.mid(i);
}

// Every file of the folder, hidden ones too.
QStringList ficheros(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The queue's files in the order their rows were written.
QStringList colaEnOrden()
{
    QStringList r;
    auto q = Consulta(Kum(), "SELECT DoctoPdf, DirecDelMail FROM " + Kum().tabla("EnviosMail") + " ORDER BY RECNO");
    while (q && q->next())
        r << q->value(0).toString() + "|" + q->value(1).toString();
    return r;
}

// Answers as the script does and notes whether a transaction was open at each box.
class CajasFueraDeTransaccion : public Responder
{
public:
    CajasFueraDeTransaccion(RespuestaGuion& guion, Sesion& sesion)
        : m_guion(guion)
        , m_sesion(sesion)
        , m_anterior(PonResponder(this))
    {
    }
    ~CajasFueraDeTransaccion() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        if (m_sesion.profundidad() > 0)
            ++enTransaccion;
        return m_guion.muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_guion.pide(entrada); }
    int enTransaccion = 0;

private:
    RespuestaGuion& m_guion;
    Sesion& m_sesion;
    Responder* m_anterior;
};

} // namespace

class TstImpreLiquidHilos : public QObject
{
    Q_OBJECT
private slots:
    void init() { PonHilosPdf(0); }
    void cleanup() { PonHilosPdf(0); }
    void secuencialYParalelo_data() { FilasMotor(); }
    void secuencialYParalelo();
    void paradaAMitad_data() { FilasMotor(); }
    void paradaAMitad();
    void filaRechazada_data() { FilasMotor(); }
    void filaRechazada();
};

// The same run drawn on the calling thread and on four workers: the same files with
// the same pages, the same queue rows in the same order, the same paper.
void TstImpreLiquidHilos::secuencialYParalelo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    anadePropietarios(sel, 10);
    QTemporaryDir dir;
    QPrinter& papel = ImpresoraPrograma();
    papel.setPageSize(QPageSize(QPageSize::A4));
    papel.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QString carpeta = QDir::cleanPath(CarpetaPdfs());
    struct Vuelta {
        std::optional<ResumenImpreLiquid> r;
        QStringList cola;
        QString carpeta;
    };
    const auto vuelta = [&](int hilos) {
        PonHilosPdf(hilos);
        papel.setOutputFileName(dir.filePath(QStringLiteral("papel%1.pdf").arg(hilos)));
        Vuelta v;
        v.r = ListaRelacionGastos(sel, "00", true);
        v.cola = colaEnOrden();
        v.carpeta = carpeta + QString::number(hilos);
        Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("EnviosMail"));
        QDir().rename(carpeta, v.carpeta);
        return v;
    };
    const Vuelta uno = vuelta(1);
    const Vuelta cuatro = vuelta(4);
    QVERIFY(uno.r && cuatro.r);
    QCOMPARE(uno.r->enPdf, 12);
    QCOMPARE(uno.r->enPapel, 1);
    QCOMPARE(cuatro.r->enPdf, uno.r->enPdf);
    QCOMPARE(cuatro.r->enPapel, uno.r->enPapel);
    QCOMPARE(cuatro.r->fallidos, 0);
    QCOMPARE(cuatro.cola.size(), 12);
    QCOMPARE(cuatro.cola, uno.cola);
    const QStringList pdfs = ficheros(uno.carpeta);
    QCOMPARE(pdfs.size(), 12);
    QCOMPARE(ficheros(cuatro.carpeta), pdfs);
    for (const QString& f : pdfs) {
        const QString a = cajasPdf(uno.carpeta + "/" + f);
        QVERIFY2(a.contains("PROPIETARIO") || a.contains("CORRESPONDENCIA"), qPrintable(f));
        QVERIFY2(a == cajasPdf(cuatro.carpeta + "/" + f), qPrintable(f));
    }
    QVERIFY(TextoPaginasPdf(cuatro.carpeta + "/001007_240331_OP.pdf").join('\n').contains("PROPIETARIO 007"));
    QCOMPARE(cajasPdf(dir.filePath("papel4.pdf")), cajasPdf(dir.filePath("papel1.pdf")));
}

// Stopped as the eighth document starts: the files begun are finished, none is left
// half written or under its temporary name, and only the complete ones are queued.
void TstImpreLiquidHilos::paradaAMitad()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    anadePropietarios(sel, 20);
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    PonHilosPdf(4);
    int empezados = 0;
    const auto r = ListaRelacionGastos(
        sel, "00", true, [&](bool) { return empezados < 8; }, [&](const QString&, bool documento) { empezados += documento; });
    QVERIFY(r);
    QVERIFY(r->parado);
    QCOMPARE(r->fallidos, 0);
    const QStringList pdfs = ficheros(CarpetaPdfs());
    // 001 C and 002 ... 006 were handed over; the workers may not have started them all.
    QVERIFY2(r->enPdf <= 6, qPrintable(QString::number(r->enPdf)));
    QCOMPARE(pdfs.size(), r->enPdf);
    QStringList cola;
    for (const QString& f : pdfs) {
        QVERIFY2(f.endsWith(".pdf"), qPrintable(f));
        const QString propietario = f.mid(3, 3);
        const QString quien = propietario == "001" ? "CORRESPONDENCIA 001" : "PROPIETARIO " + propietario;
        QVERIFY2(TextoPaginasPdf(CarpetaPdfs() + f).join('\n').contains(quien), qPrintable(f));
        cola << f + "|" + (propietario == "001" ? "uno@ejemplo.es" : propietario == "002" ? "dos@ejemplo.es" : "p" + propietario + "@ejemplo.es");
    }
    QCOMPARE(colaEnOrden(), cola);
}

// The base refuses one owner's queue row among files followed up together: only that
// row fails, the rows of the others are kept, and the box waits for no open transaction.
void TstImpreLiquidHilos::filaRechazada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    const QString esquema = Kum().esquema();
    if (motor == Motor::PostgreSQL)
        QVERIFY(Ejecuta(Kum(), "CREATE FUNCTION " + esquema + ".rechaza() RETURNS trigger AS $$ BEGIN "
            "IF NEW.direcdelmail = 'p005@ejemplo.es' THEN RAISE EXCEPTION 'rechazada'; END IF; RETURN NEW; END "
            "$$ LANGUAGE plpgsql")
            && Ejecuta(Kum(), "CREATE TRIGGER rechaza BEFORE INSERT ON " + Kum().tabla("EnviosMail")
                + " FOR EACH ROW EXECUTE FUNCTION " + esquema + ".rechaza()"));
    else
        QVERIFY(Ejecuta(Kum(), "CREATE TRIGGER " + esquema + ".rechaza BEFORE INSERT ON EnviosMail "
            "WHEN NEW.DirecDelMail = 'p005@ejemplo.es' BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    anadePropietarios(sel, 10);
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    e.cajas().aceptaAvisos();
    CajasFueraDeTransaccion cajas(e.cajas(), s.sesion());
    PonHilosPdf(4);
    const auto r = ListaRelacionGastos(sel, "00", true);
    QVERIFY(r);
    QCOMPARE(cajas.enTransaccion, 0);
    QCOMPARE(r->fallidos, 1);
    QCOMPARE(r->enPdf, 11);
    const QStringList cola = colaEnOrden();
    QCOMPARE(cola.size(), 11);
    QVERIFY(!cola.join('\n').contains("p005@"));
    QVERIFY(cola.contains("001012_240331_OP.pdf|p012@ejemplo.es"));
    QVERIFY2(e.cajas().textos().join('\n').contains("rechazada"), qPrintable(e.cajas().textos().join('\n')));
}

QTEST_MAIN(TstImpreLiquidHilos)
#include "tst_impreliquidhilos.moc"
