#include "core/FunTeclas.h"

namespace velmor {

namespace {

bool esDigito(int tecla) { return tecla >= '0' && tecla <= '9'; }

} // namespace

int FiltraTeclaCuenta(int tecla, QString& texto, bool reemplazaTodo, int longTit4, int longCdCt)
{
    if (reemplazaTodo) {
        if (esDigito(tecla))
            return tecla;
        texto.clear();
        return 0;
    }
    const int l = int(texto.size());
    if (l < longTit4)
        return esDigito(tecla) ? tecla : 0;
    if (l >= longCdCt)
        return 0;
    if (tecla > 0 && tecla <= 0xFFFF)
        return QChar(char16_t(tecla)).toUpper().unicode();
    return tecla;
}

int FiltraTeclaImporte(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados)
{
    if (tecla == '.' || tecla == ',') {
        if (decimales == 0)
            return 0;
        if (reemplazaTodo || !texto.contains(u','))
            return ',';
        return 0;
    }
    if (tecla == '-') {
        if (negativosRehusados || texto.contains(u'-'))
            return 0;
        return (texto.isEmpty() || reemplazaTodo) ? tecla : 0;
    }
    if (esDigito(tecla)) {
        const qsizetype coma = texto.indexOf(u',');
        if (coma < 0)
            return tecla;
        const qsizetype n = texto.size() - coma - 1;
        return (n + 1 <= decimales || reemplazaTodo) ? tecla : 0;
    }
    return 0;
}

} // namespace velmor
