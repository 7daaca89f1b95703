/*
 * Keeps the test classes linked into one executable in a map from name to runner, and runs the one
 * named by the first argument. Registration happens while static variables are initialised, before
 * main; EjecutaPruebaRegistrada then builds the kind of Qt application the entry asks for and runs
 * the class inside a temporary folder of its own. A missing or unknown name prints the registered
 * ones and returns 2.
 */
#include "RegistroPruebas.h"

#include "core/Aplicacion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmor::prueba {

namespace {

struct Registrada {
    bool conVentanas = true;
    EjecutaClase ejecuta = nullptr;
};

std::map<std::string, Registrada>& registro()
{
    // Local static, so the map is built at its first use: registrations come from static
    // initialisers of other source files, whose order is not fixed.
    static std::map<std::string, Registrada> r;
    return r;
}

} // namespace

bool RegistraPrueba(const char* fichero, bool conVentanas, EjecutaClase ejecuta)
{
    // The key is the file name without folder or last suffix: "a/b/PruebaX.cpp" gives "PruebaX".
    // Two files of the same name would share a key, the later registration replacing the earlier.
    const std::string nombre = QFileInfo(QString::fromUtf8(fichero)).completeBaseName().toStdString();
    registro()[nombre] = { conVentanas, ejecuta };
    return true;
}

namespace {

// Runs the test with a temporary folder of its own, inside the one it was given: what
// the test leaves there fails the run, and is removed.
int conTemporalPropio(const QString& nombre, const std::function<int()>& ejecuta)
{
    QTemporaryDir propio(QDir::temp().filePath(nombre + QStringLiteral("-XXXXXX")));
    if (!propio.isValid())
        return ejecuta();
    const QByteArray antes = qgetenv("TMPDIR");
    const bool habia = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(propio.path()));
    const int r = ejecuta();
    if (habia)
        qputenv("TMPDIR", antes);
    else
        qunsetenv("TMPDIR");
    // Listed before `propio` goes out of scope, which removes the folder.
    QStringList dejados;
    for (const QString& f : QDir(propio.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        dejados << f;
    if (dejados.isEmpty())
        return r;
    std::fprintf(stderr, "FAIL!  : %s left in the temporary folder: %s\n", qPrintable(nombre),
        qPrintable(dejados.join(QStringLiteral(", "))));
    // Leftovers turn a pass (0) into 1; a failing test keeps its own code.
    return r == 0 ? 1 : r;
}

} // namespace

int EjecutaPruebaRegistrada(int argc, char** argv)
{
    const auto it = argc > 1 ? registro().find(argv[1]) : registro().end();
    if (it == registro().end()) {
        std::fprintf(stderr, "Usage: %s TEST [test arguments]\nTests:", argc ? argv[0] : "");
        for (const auto& [nombre, r] : registro())
            std::fprintf(stderr, " %s", nombre.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The test's own name stands where the program's name stood.
    std::vector<char*> args { argv[0] };
    // Drops the test name: {prog, PruebaX, -v2} becomes {prog, -v2, null} with n = 2.
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    int n = argc - 1;
    const QString nombre = QString::fromStdString(it->first);
    const auto ejecuta = [&] { return it->second.ejecuta(n, args.data()); };
    if (it->second.conVentanas) {
        AplicacionVelmor app(n, args.data());
        app.setAttribute(Qt::AA_Use96Dpi, true);
        QCoreApplication::setApplicationName(nombre);
        return conTemporalPropio(nombre, ejecuta);
    }
    QCoreApplication app(n, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QCoreApplication::setApplicationName(nombre);
    return conTemporalPropio(nombre, ejecuta);
}

} // namespace velmor::prueba
