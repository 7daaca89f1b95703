/*
 * Keeps the search dialog's place and column layout in the program's settings, one section for
 * each per search key. The layout travels in an ArrayDtsCol: row -1 holds the version, row 0 the
 * fixed column count, the section and the total width, and the rows from 1 on the columns.
 * ModoDisposicionBusca picks loading or storing, CargaArrayFlexBusca fills the table with
 * defaults, and GetPutArrayFlexBusca replaces them with the stored values or stores them.
 * GuardaAnchosBusca later writes back widths the user changed, and needs a table built that way.
 */
#include "core/FunBuscaDisposicion.h"

#include "core/Estado.h"
#include "platform/Registro.h"

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {

QString aplica() { return Estado().NombrePrograma; }

QString sinComasNiBlancos(QString s)
{
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char(' '));
    return s;
}

// Pads with zeros on the left but never cuts: 5 in width 3 gives "005", 12345 stays whole.
QString cifras(qint64 n, int ancho) { return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')); }

int entero(const QString& s, int porDefecto = 0)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : porDefecto;
}

// Halves go to the even neighbour.
int redondeoPar(double v) { return int(std::nearbyint(v)); }

} // namespace

// Key "Alta" on table "Cuenta" with "Recno, Cdct" gives "Cuenta_Alta_RecnoCdct". The table name is
// looked for with its exact case. Changing this format leaves stored layouts unreachable under
// their old sections.
QString ExtiendeClaveRegistro(const QString& clave, const QString& tabla, const QString& campos)
{
    QString k;
    if (!clave.contains(tabla))
        k = tabla + QLatin1Char('_');
    return k + sinComasNiBlancos(clave) + QLatin1Char('_') + sinComasNiBlancos(campos);
}

QString SeccionLugarBusca(const QString& clave) { return QStringLiteral("frmBusca_DtsDePanta_") + clave; }

QString SeccionColumnasBusca(const QString& clave) { return QStringLiteral("frmBusca_") + clave; }

LugarTwips DimeDtsDeEstaPan(const QString& clave, int version, const LugarTwips& actual, int anchoPantalla,
                            int altoPantalla)
{
    const QString seccion = SeccionLugarBusca(clave);
    const int w = actual.width;
    const int h = actual.height;
    // The default place is centred: a height of 5000 on a screen of 12000 gives top 3500. A window
    // larger than the screen starts at 0, not at a negative place.
    const LugarTwips d{altoPantalla >= h ? redondeoPar((altoPantalla - h) / 2.0) : 0,
                       anchoPantalla >= w ? redondeoPar((anchoPantalla - w) / 2.0) : 0, w, h};
    const QString v = QString::number(version);
    // A section without a version takes the current one, so a place already stored there is kept
    // and not reset below.
    if (GetSetting(aplica(), seccion, QStringLiteral("VERSION_FORM")).isEmpty())
        SaveSetting(aplica(), seccion, QStringLiteral("VERSION_FORM"), v);
    // An unreadable version counts as the one before and so forces the reset. The version is
    // written after the delete, which would otherwise take it away too.
    if (entero(GetSetting(aplica(), seccion, QStringLiteral("VERSION_FORM")), version - 1) != version) {
        DeleteSetting(aplica(), seccion);
        DigoDtsDeEstaPan(clave, d);
        SaveSetting(aplica(), seccion, QStringLiteral("VERSION_FORM"), v);
    }
    // Each value falls back on its own, so one missing or damaged setting does not lose the other
    // three.
    return {entero(GetSetting(aplica(), seccion, QStringLiteral("TOP")), d.top),
            entero(GetSetting(aplica(), seccion, QStringLiteral("LEFT")), d.left),
            entero(GetSetting(aplica(), seccion, QStringLiteral("WIDTH")), d.width),
            entero(GetSetting(aplica(), seccion, QStringLiteral("HEIGHT")), d.height)};
}

void DigoDtsDeEstaPan(const QString& clave, const LugarTwips& lugar)
{
    const QString seccion = SeccionLugarBusca(clave);
    SaveSetting(aplica(), seccion, QStringLiteral("TOP"), QString::number(lugar.top));
    SaveSetting(aplica(), seccion, QStringLiteral("LEFT"), QString::number(lugar.left));
    SaveSetting(aplica(), seccion, QStringLiteral("WIDTH"), QString::number(lugar.width));
    SaveSetting(aplica(), seccion, QStringLiteral("HEIGHT"), QString::number(lugar.height));
}

QString ModoDisposicionBusca(const QString& seccion, int campos)
{
    // The setting holds the last column's index: three columns are stored as "002", which matches
    // 3 - 1. With one column a missing setting also matches, but GetPutArrayFlexBusca still stores
    // the defaults, as Definido then reads "NO".
    if (entero(GetSetting(aplica(), seccion, QStringLiteral("NdColTotal"), QStringLiteral("0")), -1) == campos - 1)
        return QStringLiteral("G");
    // Makes GetPutArrayFlexBusca take its storing branch even if it is called with "G".
    SaveSetting(aplica(), seccion, QStringLiteral("Definido"), QStringLiteral("NO"));
    return QStringLiteral("P");
}

bool GnArrayFlexBusca(ArrayDtsCol& a, const QList<ColumnaBusca>& columnas, int anchoLetra)
{
    for (int i = 0; i < columnas.size(); ++i) {
        const ColumnaBusca& c = columnas[i];
        const QString clase = ClaseDeCampoAdo(c);
        // The grid reads these marks as right, centre and left alignment.
        QString titulo = clase == QLatin1String("Mo") || clase == QLatin1String("Nu")       ? QStringLiteral(">")
                         : clase == QLatin1String("Fe") || clase == QLatin1String("SiNo") ? QStringLiteral("^")
                                                                                           : QStringLiteral("<");
        titulo += c.nombre;
        if (i + 1 < columnas.size())
            titulo += QLatin1Char('|');
        // With 120 twips a character, size 50 is held to 30 and gives "03600"; size 1 is raised to
        // 3 and gives "00360".
        int letras = c.tipo == TipoColumna::Memo ? 30 : std::clamp(c.tamano, 3, 30);
        if (i == 0 && c.nombre.compare(QLatin1String("Recno"), Qt::CaseInsensitive) == 0) {
            // One fixed column, and width 0 hides it while its value stays in the grid.
            // GuardaAnchosBusca starts after the fixed columns and so leaves it alone.
            a.fila(0).e1 = QStringLiteral("001");
            letras = 0;
        }
        a.anade(QString::number(i), titulo, cifras(qint64(letras) * anchoLetra, 5));
    }
    return true;
}

bool CargaArrayFlexBusca(const QString& modo, ArrayDtsCol& a, const QString& seccion,
                         const QList<ColumnaBusca>& columnas, int anchoLetra)
{
    a = ArrayDtsCol();
    // Rows -1 and 0 must be filled before GetPutArrayFlexBusca, which takes the version and the
    // section from them.
    a.fila(-1) = {kVersionDisposicionBusca, QString(), QString()};
    a.fila(0) = {QStringLiteral("000"), seccion, QStringLiteral("00000")};
    if (!GnArrayFlexBusca(a, columnas, anchoLetra))
        return false;
    GetPutArrayFlexBusca(modo.toUpper() == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
    return true;
}

void GetPutArrayFlexBusca(const QString& modoPedido, ArrayDtsCol& a)
{
    QString modo = modoPedido.toUpper();
    const QString seccion = a.fila(0).e2;
    const QString definido = GetSetting(aplica(), seccion, QStringLiteral("Definido"), QStringLiteral("NO"));
    // A layout stored by another version is overwritten with the table's defaults even when
    // loading was asked for.
    if (definido == QLatin1String("SI")
        && GetSetting(aplica(), seccion, QStringLiteral("Version")) != a.fila(-1).e1)
        modo = QStringLiteral("P");
    const int n = a.ultima();
    qint64 total = 720;
    if (definido != QLatin1String("NO") && modo != QLatin1String("P")) {
        const auto guardado = GetAllSettings(aplica(), seccion);
        auto busca = [&](const QString& clave, QString& destino) {
            for (const auto& [k, v] : guardado)
                if (k.compare(clave, Qt::CaseInsensitive) == 0)
                    destino = v;
        };
        for (int i = 1; i <= n; ++i) {
            FilaDtsCol& f = a.fila(i);
            // Blanked first, so a missing setting leaves an empty text and a width of 0, not the
            // default computed before.
            f = FilaDtsCol();
            // Settings count from 000 while rows count from 1, so row 1 is "Ancho000".
            const QString s = cifras(i - 1, 3);
            busca(QStringLiteral("ColPgm") + s, f.e1);
            busca(QStringLiteral("Titulo") + s, f.e2);
            busca(QStringLiteral("Ancho") + s, f.e3);
            total += entero(f.e3);
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            const FilaDtsCol& f = a.fila(i);
            const QString s = cifras(i - 1, 3);
            SaveSetting(aplica(), seccion, QStringLiteral("ColPgm") + s, f.e1);
            SaveSetting(aplica(), seccion, QStringLiteral("Titulo") + s, f.e2);
            SaveSetting(aplica(), seccion, QStringLiteral("Ancho") + s, f.e3);
            total += entero(f.e3);
        }
        SaveSetting(aplica(), seccion, QStringLiteral("NdColFijas"), a.fila(0).e1);
        SaveSetting(aplica(), seccion, QStringLiteral("NdColTotal"), cifras(n - 1, 3));
        SaveSetting(aplica(), seccion, QStringLiteral("Definido"), QStringLiteral("SI"));
        SaveSetting(aplica(), seccion, QStringLiteral("Version"), kVersionDisposicionBusca);
    }
    // Adds 2 twips per column: widths 0 and 3600 give 720 + 3600 + 4, stored as "04324".
    a.fila(0).e3 = cifras(total + 2 * qint64(n), 5);
}

bool GuardaAnchosBusca(ArrayDtsCol& a, QList<int>& anchos)
{
    const int fijas = entero(a.fila(0).e1);
    qint64 total = 720;
    bool cambia = false;
    // `anchos` counts from 0 and the rows from 1, hence c + 1. The shorter of the two ends the
    // loop.
    for (int c = fijas; c < a.ultima() && c < anchos.size(); ++c) {
        FilaDtsCol& f = a.fila(c + 1);
        if (anchos[c] != entero(f.e3)) {
            // A column dragged to 60 comes back as 105 so that it can still be grasped; exactly 0
            // is left as hidden.
            if (anchos[c] < 100 && anchos[c] != 0)
                anchos[c] = 105;
            f.e3 = cifras(anchos[c], 4);
            cambia = true;
        }
        total += entero(f.e3);
    }
    if (cambia) {
        GetPutArrayFlexBusca(QStringLiteral("P"), a);
        // Must come after the store, which writes its own total into the same cell.
        a.fila(0).e3 = QString::number(total);
    }
    return cambia;
}

} // namespace velmor
