// Writes a Norma 19 remittance file of 10,000 receipts over 100 properties, and
// compares it with a raw baseline that writes the same bytes, record by record,
// through stdio in the same run. Usage: bench_norma19 [--out FILE]

#include "Medida.h"
#include "receipts/FunNorma19.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmor;

namespace
{

// Goal of the issue: the file within twice the raw write.
constexpr double kMeta = 2;
// Multiplied by the receipts per property: 100 x 100 gives the 10,000 receipts.
int kFincas() { return medida::Tamano(100, 2); }
int kPorFinca() { return medida::Tamano(100, 3); }
int kVueltas() { return medida::Tamano(15, 2); }

// Builds the receipts grouped by property, with codes padded to three digits, so 7 becomes 007.
// Nothing is random, so each run writes the same data.
QList<ReciboNorma19> recibos()
{
    QList<ReciboNorma19> r;
    r.reserve(kFincas() * kPorFinca());
    for (int f = 1; f <= kFincas(); ++f) {
        const QString cdFin = QStringLiteral("%1").arg(f, 3, 10, QChar(u'0'));
        for (int p = 1; p <= kPorFinca(); ++p) {
            const QString cdPro = QStringLiteral("%1").arg(p, 3, 10, QChar(u'0'));
            // The amount differs by property and owner: property 2, owner 5 gives 20500
            // ten-thousandths, that is 2.05. The qint64 keeps the product out of int arithmetic.
            r << ReciboNorma19 { cdFin, cdPro, QStringLiteral("H12345678"), QStringLiteral("001"),
                QStringLiteral("COMUNIDAD DE PROPIETARIOS CALLE MAYOR ") + cdFin, QStringLiteral("21000418450200051332"),
                QStringLiteral("REF") + cdFin + cdPro, QStringLiteral("PROPIETARIO NÚMERO ") + cdPro + QStringLiteral(" PEÑA"),
                QStringLiteral("21000418450200051332"), QStringLiteral("CUOTA ORDINARIA@PISO ") + cdPro,
                Importe::deDiezmilesimas(qint64(f) * 10000 + p * 100) }; // whole cents
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    medida::LeeTamano(argc, argv);
    QCoreApplication app(argc, argv);
    QString salida;
    const QStringList args = app.arguments();
    // An --out with nothing after it is ignored, leaving salida empty and no copy made.
    if (const qsizetype i = args.indexOf(QStringLiteral("--out")); i >= 0 && i + 1 < args.size())
        salida = args.at(i + 1);
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("RB.CSB"));
    const QString crudo = dir.filePath(QStringLiteral("RB_CRUDO.CSB"));
    const QList<ReciboNorma19> r = recibos();
    const PresentadorNorma19 p { QStringLiteral("S0000001H"), QStringLiteral("000"),
        QStringLiteral("ADMINISTRACIÓN DE FINCAS"), QStringLiteral("1234"), QStringLiteral("5678"), QDate(2024, 3, 31),
        QDate(2024, 4, 5) };
    ResumenNorma19 s;
    // This first write is not timed. It yields the bytes that are checked below and then serve as
    // the content of the raw baseline.
    if (!GrabaSoporteNorma19(fichero, QString(), p, r, 2, s)) {
        std::fprintf(stderr, "the file was not written\n");
        return 1;
    }
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = f.readAll();
    f.close();
    // The check returns a text saying what is wrong, and an empty one lets the run go on.
    if (const QString falta = CompruebaNorma19(bytes); !falta.isEmpty()) {
        std::fprintf(stderr, "the file is not sound: %s\n", qPrintable(falta));
        return 1;
    }

    medida::Tiempos programa, base;
    for (int v = 0; v < kVueltas(); ++v) {
        programa.mide([&] { GrabaSoporteNorma19(fichero, QString(), p, r, 2, s); });
        base.mide([&] {
            std::FILE* c = std::fopen(QFile::encodeName(crudo).constData(), "wb");
            // One fwrite per record; bytes must hold a whole number of records, as each call reads
            // a full record length. If the file did not open, the loop is skipped and the
            // comparison after the rounds reports it.
            for (qsizetype i = 0; c && i < bytes.size(); i += LargoRegistroNorma19)
                std::fwrite(bytes.constData() + i, 1, LargoRegistroNorma19, c);
            if (c)
                std::fclose(c);
        });
    }
    // Proves that the baseline wrote the same content, without which the ratio would mean nothing.
    // Each round overwrites the file, so this compares the last one.
    QFile c(crudo);
    if (!c.open(QIODevice::ReadOnly) || c.readAll() != bytes) {
        std::fprintf(stderr, "the raw file differs\n");
        return 1;
    }
    if (!salida.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the old one goes first. The copy is
        // needed because the temporary folder disappears when main ends.
        QFile::remove(salida);
        QFile::copy(fichero, salida);
    }
    std::printf("%d receipts, %d properties, %d records, %lld bytes\n", s.recibos, s.ordenantes, s.registros,
        static_cast<long long>(bytes.size()));
    std::printf("medians: program %.3f ms, raw baseline (stdio) %.3f ms\n", programa.mediana(), base.mediana());
    const double ratio = programa.mediana() / base.mediana();
    std::printf("bench_norma19: ratio %.2f (goal %g)\n", ratio, kMeta);
    std::fflush(stdout);
    // A missed goal gives 2, unlike the 3 of the other benches here; 1 stands for a file that
    // could not be written, read or verified.
    return ratio <= kMeta ? 0 : 2;
}
