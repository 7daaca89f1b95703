#include "RegistroPruebas.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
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
    static std::map<std::string, Registrada> r;
    return r;
}

} // namespace

bool RegistraPrueba(const char* fichero, bool conVentanas, EjecutaClase ejecuta)
{
    const std::string nombre = QFileInfo(QString::fromUtf8(fichero)).completeBaseName().toStdString();
    registro()[nombre] = { conVentanas, ejecuta };
    return true;
}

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
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    int n = argc - 1;
    const QString nombre = QString::fromStdString(it->first);
    if (it->second.conVentanas) {
        QApplication app(n, args.data());
        app.setAttribute(Qt::AA_Use96Dpi, true);
        QCoreApplication::setApplicationName(nombre);
        return it->second.ejecuta(n, args.data());
    }
    QCoreApplication app(n, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QCoreApplication::setApplicationName(nombre);
    return it->second.ejecuta(n, args.data());
}

} // namespace velmor::prueba
