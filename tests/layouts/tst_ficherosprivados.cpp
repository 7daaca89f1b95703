/*
 * Runs four writers of PDFs and workbooks and checks the permission bits left on the file and on
 * the folders above it. Each row gives a mode to a root folder, which the test registers as drive
 * D; CarpetaPdfs then yields the path below it, escribe produces the file there, and modo reads
 * the bits back. The rows change Estado() and the drive setting, so cleanup resets the test state
 * after each one.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/EscribePdf.h"
#include "layouts/LienzoTwips.h"
#include "layouts/TallerPdf.h"
#include "platform/Impresora.h"
#include "platform/LibroExcel.h"
#include "platform/Permisos.h"
#include "platform/Registro.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTest>
#include <sys/stat.h>

using namespace velmor;
using namespace velmor::prueba;

// Files holding owners' data (settlement PDFs, the mail queue's attachments, paper copies
// printed to a file, workbooks): for their owner alone, in folders made for the owner
// alone; owner and group inside a folder shared by a group. A file already there
// (an earlier run's) is narrowed too.
class TstFicherosPrivados : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ReiniciaEstadoPrueba(); }
    void escritores_data();
    void escritores();
};

namespace
{

// The values double as positions: escritores picks the earlier file's name with .at(escritor) from
// a list of four, so both must keep the same order.
enum Escritor { Pdf, Adjunto, Papel, Libro };

// The mask 07777 keeps setuid, setgid and sticky besides the nine access bits, so a folder's 02770
// is compared whole. A failed stat gives -1, which equals no expected mode.
int modo(const QString& ruta)
{
    struct stat s;
    return ::stat(QFile::encodeName(ruta).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

bool texto(LienzoTwips& l)
{
    l.Texto(1440, 1440, QStringLiteral("Propietario 001"));
    return true;
}

// Writes the file as the program does; its path, empty when it failed.
QString escribe(Escritor escritor, const QString& carpeta)
{
    switch (escritor) {
    case Pdf:
        return EscribePdf(carpeta, QStringLiteral("liquidacion.pdf"), texto) ? QDir(carpeta).filePath("liquidacion.pdf")
                                                                            : QString();
    case Adjunto: {
        TallerPdf taller(2);
        taller.Encarga(carpeta, QStringLiteral("correo.pdf"), texto);
        // Both the result and its escrito flag are checked, so a job that comes back unwritten
        // counts as a failure.
        const auto r = taller.Recoge(true);
        return r && r->escrito ? QDir(carpeta).filePath("correo.pdf") : QString();
    }
    case Papel: {
        const QString f = QDir(carpeta).filePath("papel.pdf");
        const PideFicheroPdf antes = PonPideFicheroPdf([&](const QString&, QWidget*) { return f; });
        bool ok = false;
        {
            // The inner block destroys the painter first and then the destination, both before the
            // handler is restored.
            QPrinter& impresora = ImpresoraPrograma();
            DestinoImpresion destino(impresora, QStringLiteral("Liquidacion"));
            QPainter p;
            ok = destino.listo() && p.begin(&impresora);
            if (ok) {
                p.drawText(100, 100, QStringLiteral("Propietario 001"));
                ok = p.end();
            }
        }
        PonPideFicheroPdf(antes);
        return ok ? f : QString();
    }
    case Libro: {
        LibroExcel libro;
        libro.hoja(0).ponValor(0, 0, QStringLiteral("ES12 3456 7890"));
        const QString f = QDir(carpeta).filePath("hoja.xlsx");
        return libro.guarda(f) ? f : QString();
    }
    }
    return {};
}

} // namespace

void TstFicherosPrivados::escritores_data()
{
    QTest::addColumn<int>("escritor");
    QTest::addColumn<int>("modoDisco");
    QTest::addColumn<bool>("habia");
    QTest::addColumn<int>("fichero");
    QTest::addColumn<int>("carpeta");
    const std::pair<const char*, Escritor> escritores[] = { { "settlement PDF", Pdf }, { "mail attachment", Adjunto },
        { "paper copy to a file", Papel }, { "workbook", Libro } };
    for (const auto& [nombre, e] : escritores) {
        // A root of 0755 expects a file of 0600 in folders of 0700; a root of 02770, setgid and
        // open to its group, expects 0660 and 02770.
        QTest::addRow("%s/owner's folder", nombre) << int(e) << 0755 << false << 0600 << 0700;
        QTest::addRow("%s/over an earlier 0644 file", nombre) << int(e) << 0755 << true << 0600 << 0700;
        QTest::addRow("%s/group's folder", nombre) << int(e) << 02770 << false << 0660 << 02770;
    }
}

void TstFicherosPrivados::escritores()
{
    QFETCH(int, escritor);
    QFETCH(int, modoDisco);
    QFETCH(bool, habia);
    QFETCH(int, fichero);
    QFETCH(int, carpeta);
    if (escritor == Papel && HayImpresoraInstalada())
        QSKIP("a printer is installed here");
    EntornoPrueba e;
    const QString disco = e.ruta("discoD");
    QVERIFY(QDir().mkpath(disco));
    // chmod sets the bits exactly, whereas the mode of a newly made folder is cut by the umask.
    QCOMPARE(::chmod(QFile::encodeName(disco).constData(), mode_t(modoDisco)), 0);
    QVERIFY(SaveSetting("Discos", "Unidades", "D", disco));
    Estado().DiscoKum = "D";
    // The company's PDF folder, made on the way.
    const QString pdfs = CarpetaPdfs();
    QVERIFY(pdfs.startsWith(disco + "/"));
    if (habia) {
        QVERIFY(QDir().mkpath(pdfs));
        // Climbs from the deepest folder towards the root. Each parent's path is shorter, so the
        // size test stops at disco, whose own mode stays as the row set it.
        for (QString c = QDir::cleanPath(pdfs); c.size() > disco.size(); c = QFileInfo(c).absolutePath())
            QCOMPARE(::chmod(QFile::encodeName(c).constData(), 0700), 0);
        const QString previo
            = QDir(pdfs).filePath(QStringList { "liquidacion.pdf", "correo.pdf", "papel.pdf", "hoja.xlsx" }.at(escritor));
        QFile f(previo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antes");
        f.close();
        // Mode 0644, readable by group and others, is what the writer has to narrow to 0600.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));
    } else if (escritor == Libro) {
        // A workbook's name is chosen in a folder the program made.
        QVERIFY(CreaCarpetaPrivada(pdfs));
    }
    const QString escrito = escribe(Escritor(escritor), pdfs);
    QVERIFY(!escrito.isEmpty());
    // The planted text "antes" is five bytes long, so a larger size shows that the file was
    // written again.
    QVERIFY(QFileInfo(escrito).size() > 5);
    QCOMPARE(modo(escrito), fichero);
    for (QString c = QDir::cleanPath(pdfs); c.size() > disco.size(); c = QFileInfo(c).absolutePath())
        QCOMPARE(modo(c), carpeta);
}

QTEST_MAIN(TstFicherosPrivados)
#include "tst_ficherosprivados.moc"
